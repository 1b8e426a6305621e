#pragma once

#include "shell/command_request.h"
#include "support/result.h"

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
    // Admitted calls that are no command answer false here.
    std::function<bool(CommandRequest)> command_handler;
};

struct BridgeCall {
    std::string name;
    Json args;
};

// A page's message as the bridge script sends it ({"cmd", "args"} as JSON text), admitted for the
// calling window and the page its view committed; the error is the text the call is rejected with.
Result<BridgeCall> admit_call(std::string_view message, std::string_view label, std::string_view committed_uri);

// Injects window.vantrel (invoke(cmd, args) -> Promise, listen(event, callback)) at document start,
// top frame and our pages only, and answers its calls.
void install_bridge(WebKitUserContentManager* manager, BridgeCaller caller);

// Delivers an event to the page's listeners; call on the UI thread.
void emit_to_page(WebKitWebView* view, std::string_view event, std::string const& payload_json);

}
