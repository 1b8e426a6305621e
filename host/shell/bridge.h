#pragma once

#include "commands/dispatcher.h"
#include "platform/shell.h"
#include "support/result.h"

#include <string>
#include <string_view>

namespace vantrel {

// The page's side of the bridge: window.vantrel with invoke(cmd, args) -> Promise and
// listen(event, callback), posting {"cmd", "args"} as JSON text to the shell's message handler.
std::string const& bridge_script();

struct BridgeCall {
    std::string name;
    Json args;
};

// A page's message judged by the call limits (shell/call_limits.h) and admitted for the calling window
// and the page its view committed; the error is the text the call is rejected with.
Result<BridgeCall> admit_call(std::string_view message, std::string_view label, platform::PageSource source);

// Admits the message, runs it through the dispatcher and answers the page exactly once, with
// {"ok":true,"value":…} or {"ok":false,"error":…}.
void handle_page_message(Dispatcher& dispatcher, platform::PageMessage message);

}
