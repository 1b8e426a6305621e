#pragma once

#include "platform/shell.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace vantrel::platform {

inline constexpr std::string_view bridge_handler_name = "vantrel";

// The calls of one web view: who called (its window's label) and from which page.
struct BridgeCaller {
    std::string label;
    // The address the view committed at its last load; the only origin a call is judged by.
    std::function<std::string()> committed_uri;
    std::function<void(PageMessage)> message_handler;
    std::size_t message_limit;
};

// Injects the bridge script at document start, top frame and our pages only, and hands each message
// it posts to the caller's handler with a reply that answers the page's promise.
void install_bridge(WebKitUserContentManager* manager, std::string const& script, BridgeCaller caller);

// Delivers an event to the page's listeners; call on the UI thread.
void emit_to_page(WebKitWebView* view, std::string_view event, std::string const& payload_json);

}
