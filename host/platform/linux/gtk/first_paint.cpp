/*
 * Injects a script into each top-level page served by the asset scheme. The script posts one empty
 * message to a named handler on the page's first contentful paint, or on its load event if that
 * comes first, and the handler's signal then calls the given function. The function is kept on the
 * heap for as long as the signal connection lasts, and the connection's destroy notify deletes it.
 */
#include "platform/linux/gtk/first_paint.h"

#include "platform/linux/gtk/asset_scheme.h"

#include <webkit2/webkit2.h>

#include <string>

namespace vantrel::platform {

namespace {

constexpr char const* handler_name = "vantrelPainted";

// The told flag limits each page to one message, whichever of paint and load fires first. The
// buffered observer also reports a paint that happened before the script ran.
constexpr char const* script = R"((() => {
  const handler = window.webkit?.messageHandlers?.vantrelPainted;
  if (!handler) return;
  let told = false;
  const tell = () => {
    if (told) return;
    told = true;
    handler.postMessage("");
  };
  try {
    new PerformanceObserver((entries, observer) => {
      if (entries.getEntriesByName("first-contentful-paint").length === 0) return;
      observer.disconnect();
      tell();
    }).observe({ type: "paint", buffered: true });
  } catch {}
  window.addEventListener("load", tell, { once: true });
})();)";

void on_painted(WebKitUserContentManager*, JSCValue*, gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
}

}

unsigned long watch_first_paint(WebKitUserContentManager* manager, std::function<void()> painted)
{
    // Any host and path under the asset scheme, so pages from other origins do not get the script.
    std::string allowed = std::string(asset_scheme) + "://*/*";
    char const* allow_list[] = { allowed.c_str(), nullptr };
    auto* user_script = webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, user_script);
    webkit_user_script_unref(user_script);

    webkit_user_content_manager_register_script_message_handler(manager, handler_name);
    std::string signal = std::string("script-message-received::") + handler_name;
    return g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_painted), new std::function<void()>(std::move(painted)),
        [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags {});
}

}
