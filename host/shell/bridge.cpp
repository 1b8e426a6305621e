/*
 * Gives pages window.vantrel and turns each page message into a dispatched command with exactly
 * one answer. handle_page_message wraps the platform reply in a PageResponder, then admit_call
 * checks size, depth and JSON form, finds the command's name and asks whether this window and page
 * origin may call it. Every refusal is a reject. The responder's atomic flag lets only the first
 * resolve or reject through, and its destructor answers a call that was dropped unanswered.
 */
#include "shell/bridge.h"

#include "manifest/manifest.h"
#include "shell/call_limits.h"

#include <atomic>

namespace vantrel {

namespace {

// The early return keeps a second injection from touching the frozen, non-configurable object. An
// answer starting with "{" is parsed in place; any other text is fetched as the address the answer
// waits at.
constexpr std::string_view script_source = R"JS((() => {
  if (window.vantrel) return;
  const handler = window.webkit.messageHandlers.vantrel;
  const prefix = "vantrel:";
  const vantrel = {
    invoke(cmd, args) {
      return new Promise((resolve, reject) => {
        const message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
        // The answer arrives as the host's JSON text, so that objects keep the host's key order; a
        // long one as the address it waits at, to be fetched once and read without a text copy.
        handler.postMessage(message).then((text) => text.startsWith("{") ? JSON.parse(text) : fetch(text).then((response) => {
          if (!response.ok) throw new Error("the answer was no longer waiting for this page");
          return response.json();
        })).then((reply) => {
          if (reply.ok) resolve(reply.value);
          else reject(reply.error);
        }).catch(reject);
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

class PageResponder final : public Responder {
public:
    explicit PageResponder(std::shared_ptr<platform::PageReply> reply)
        : m_reply(std::move(reply))
    {
    }

    ~PageResponder() override
    {
        // Runs once the last shared owner lets go; the exchange keeps an already settled call from
        // being answered twice.
        if (!m_answered.exchange(true))
            m_reply->deliver(envelope(false, "error", Json("the command was dropped without an answer")));
    }

    void resolve(CommandAnswer answer) override { settle(true, "value", std::move(answer)); }
    void reject(Json error) override { settle(false, "error", std::move(error)); }

private:
    // {"ok":…,"value" or "error":…}, the answer's text put in as it is.
    static std::string envelope(bool ok, char const* key, CommandAnswer answer)
    {
        std::string message = std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"" + key + "\":";
        // The answer is consumed piece by piece and appended unchanged, so its key order survives.
        std::move(answer).write([&](std::string_view piece) { message += piece; });
        message += '}';
        return message;
    }

    void settle(bool ok, char const* key, CommandAnswer answer)
    {
        // exchange returns the previous flag, so a second or concurrent settle sees true and sends
        // nothing.
        if (m_answered.exchange(true))
            return;
        m_reply->deliver(envelope(ok, key, std::move(answer)));
    }

    std::shared_ptr<platform::PageReply> m_reply;
    std::atomic<bool> m_answered { false };
};

// The command's name in a message, also in one read only in part.
std::optional<std::string> command_name_in(Json const& message)
{
    if (!message.is_object())
        return std::nullopt;
    auto name = message.find("cmd");
    if (name == message.end() || !name->is_string())
        return std::nullopt;
    return name->get<std::string>();
}

std::string refusal_text(std::string_view name, std::string_view label)
{
    return "command " + std::string(name) + " is not allowed for window " + std::string(label) + " and this page";
}

}

std::string const& bridge_script()
{
    static std::string const script(script_source);
    return script;
}

Result<BridgeCall> admit_call(std::string_view message, std::string_view label, platform::PageSource source)
{
    // Level 1 because the arguments sit inside the message object, one level below it.
    auto reading = read_call_text(message, 1);
    auto name = command_name_in(reading.value);
    // A named call, or any size or depth fault, gets the specific fault text. A non-JSON text with
    // no readable name falls through to the generic rejection below.
    if (reading.fault && (name || *reading.fault != CallFault::NotJson))
        return Error { 0, call_fault_text(*reading.fault, name) };
    // Also catches well-formed JSON with no string "cmd", such as an array or {"cmd":3}.
    if (reading.fault || !name)
        return Error { 0, "the call is not a command request" };
    auto origin = source == platform::PageSource::AssetTable ? PageOrigin::AssetTable : PageOrigin::Other;
    // A known command this window or origin may not call gets the refusal; an unknown name gets
    // the not-found text.
    if (!admits_command(*name, label, origin))
        return Error { 0, find_command(*name) ? refusal_text(*name, label) : command_not_found_text(*name) };
    auto args = reading.value.find("args");
    // Missing args become JSON null, not an empty object.
    return BridgeCall { std::move(*name), args == reading.value.end() ? Json(nullptr) : std::move(*args) };
}

void handle_page_message(Dispatcher& dispatcher, platform::PageMessage message)
{
    auto responder = std::make_shared<PageResponder>(std::move(message.reply));
    auto call = admit_call(message.text, message.window_label, message.source);
    if (!call) {
        responder->reject(call.error().message);
        return;
    }
    // Copied because call->name is moved into the request next, yet the not-found text needs it.
    auto name = call->name;
    if (!dispatcher.dispatch_command(CommandRequest { std::move(call->name), std::move(call->args), message.window_label, responder }))
        responder->reject(command_not_found_text(name));
}

}
