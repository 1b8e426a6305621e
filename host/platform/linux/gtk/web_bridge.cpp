#include "platform/linux/gtk/web_bridge.h"

#include "manifest/manifest.h"
#include "platform/linux/gtk/asset_scheme.h"
#include "shell/dispatcher.h"
#include "shell/json.h"

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>

namespace vantrel::platform {

namespace {

constexpr std::string_view script_source = R"JS((() => {
  if (window.vantrel) return;
  const handler = window.webkit.messageHandlers.vantrel;
  const prefix = "vantrel:";
  const vantrel = {
    invoke(cmd, args) {
      return new Promise((resolve, reject) => {
        const message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
        handler.postMessage(message).then((reply) => {
          if (reply && reply.ok) resolve(reply.value);
          else reject(reply ? reply.error : null);
        }, reject);
      });
    },
    listen(event, callback) {
      const listener = (e) => callback(e.detail);
      window.addEventListener(prefix + event, listener);
      return () => window.removeEventListener(prefix + event, listener);
    },
  };
  Object.defineProperty(window, "vantrel", { value: Object.freeze(vantrel), writable: false, configurable: false });
})();
)JS";

// The reply and the JS context stay referenced until the answer is delivered on the UI thread.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::string envelope;
};

gboolean deliver(gpointer data)
{
    std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
    JSCValue* value = jsc_value_new_from_json(pending->context, pending->envelope.c_str());
    if (value) {
        webkit_script_message_reply_return_value(pending->reply, value);
        g_object_unref(value);
    } else {
        webkit_script_message_reply_return_error_message(pending->reply, "the answer is not JSON");
    }
    webkit_script_message_reply_unref(pending->reply);
    g_object_unref(pending->context);
    return G_SOURCE_REMOVE;
}

class PageResponder final : public Responder {
public:
    PageResponder(WebKitScriptMessageReply* reply, JSCContext* context)
        : m_reply(webkit_script_message_reply_ref(reply))
        , m_context(JSC_CONTEXT(g_object_ref(context)))
    {
    }

    ~PageResponder() override
    {
        if (!m_answered.exchange(true))
            settle_on_ui_thread(Json { { "ok", false }, { "error", "the command was dropped without an answer" } });
    }

    void resolve(Json value) override { settle(Json { { "ok", true }, { "value", std::move(value) } }); }
    void reject(Json error) override { settle(Json { { "ok", false }, { "error", std::move(error) } }); }

private:
    void settle(Json envelope)
    {
        if (m_answered.exchange(true))
            return;
        settle_on_ui_thread(std::move(envelope));
    }

    void settle_on_ui_thread(Json envelope)
    {
        auto* pending = new PendingReply { m_reply, m_context, dump_compact(envelope) };
        // Runs at once on the UI thread; from a task's worker it is queued onto the main loop.
        g_main_context_invoke(nullptr, deliver, pending);
    }

    WebKitScriptMessageReply* m_reply;
    JSCContext* m_context;
    std::atomic<bool> m_answered { false };
};

std::string refusal_text(std::string_view name, std::string_view label)
{
    return "command " + std::string(name) + " is not allowed for window " + std::string(label) + " and this page";
}

}

Result<BridgeCall> admit_call(std::string_view message, std::string_view label, std::string_view committed_uri)
{
    auto parsed = Json::parse(message, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string())
        return Error { 0, "the call is not a command request" };
    auto name = parsed["cmd"].get<std::string>();
    auto origin = is_asset_uri(committed_uri) ? PageOrigin::AssetTable : PageOrigin::Other;
    if (!admits_command(name, label, origin))
        return Error { 0, find_command(name) ? refusal_text(name, label) : command_not_found_text(name) };
    Json args = parsed.contains("args") ? parsed["args"] : Json(nullptr);
    return BridgeCall { std::move(name), std::move(args) };
}

namespace {

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data)
{
    auto const& caller = *static_cast<BridgeCaller*>(data);
    auto responder = std::make_shared<PageResponder>(reply, jsc_value_get_context(message));

    std::string text;
    if (jsc_value_is_string(message)) {
        char* value = jsc_value_to_string(message);
        text = value;
        g_free(value);
    }
    auto call = admit_call(text, caller.label, caller.committed_uri());
    if (!call) {
        responder->reject(call.error().message);
        return TRUE;
    }
    auto name = call->name;
    if (!caller.command_handler(CommandRequest { std::move(call->name), std::move(call->args), caller.label, responder }))
        responder->reject(command_not_found_text(name));
    return TRUE;
}

}

void install_bridge(WebKitUserContentManager* manager, BridgeCaller caller)
{
    std::string source(script_source);
    std::string allowed = std::string(asset_scheme) + "://*/*";
    char const* allow_list[] = { allowed.c_str(), nullptr };
    auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);

    std::string name(bridge_handler_name);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
    auto signal = "script-message-with-reply-received::" + name;
    g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_message), new BridgeCaller(std::move(caller)),
        [](gpointer data, GClosure*) { delete static_cast<BridgeCaller*>(data); }, GConnectFlags {});
}

void emit_to_page(WebKitWebView* view, std::string_view event, std::string const& payload_json)
{
    auto script = "window.dispatchEvent(new CustomEvent(" + dump_compact(Json("vantrel:" + std::string(event)))
        + ", { detail: " + payload_json + " }));";
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}
