#include "platform/linux/gtk/web_bridge.h"

#include "platform/linux/gtk/asset_scheme.h"
#include "platform/linux/gtk/long_answers.h"

#include <webkit2/webkit2.h>

#include <memory>

namespace vantrel::platform {

namespace {

// The reply and the JS context stay referenced until the answer is delivered on the UI thread.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::string envelope;
};

gboolean deliver_on_ui_thread(gpointer data)
{
    std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
    // As text: a value built here would reach the page with its object keys in another order. A long
    // answer is fetched by the page from the address given instead.
    std::string text = pending->envelope.size() >= long_answer_bytes ? park_long_answer(std::move(pending->envelope))
                                                                     : std::move(pending->envelope);
    JSCValue* value = jsc_value_new_string(pending->context, text.c_str());
    webkit_script_message_reply_return_value(pending->reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(pending->reply);
    g_object_unref(pending->context);
    return G_SOURCE_REMOVE;
}

class WebKitPageReply final : public PageReply {
public:
    WebKitPageReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : m_pending(new PendingReply { webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context)), {} })
    {
    }

    ~WebKitPageReply() override
    {
        if (!m_pending)
            return;
        // Never answered: the references are let go on the UI thread, where they were taken.
        m_pending->envelope = R"({"ok":false,"error":"the command was dropped without an answer"})";
        g_main_context_invoke(nullptr, deliver_on_ui_thread, m_pending);
    }

    void deliver(std::string envelope_json) override
    {
        if (!m_pending)
            return;
        m_pending->envelope = std::move(envelope_json);
        // Runs at once on the UI thread; from a task's worker it is queued onto the main loop.
        g_main_context_invoke(nullptr, deliver_on_ui_thread, std::exchange(m_pending, nullptr));
    }

private:
    PendingReply* m_pending;
};

// The message as UTF-8; of one longer than the limit in UTF-16 units (so in bytes as well), only the
// first limit + 1 units, since converting all of a huge string would hold up the UI thread.
std::string message_text(JSCValue* message, std::size_t limit)
{
    if (!jsc_value_is_string(message))
        return {};
    JSCValue* cut = jsc_context_evaluate(jsc_value_get_context(message),
        "(text, length) => text.length > length ? text.slice(0, length) : text", -1);
    JSCValue* part = jsc_value_function_call(cut, JSC_TYPE_VALUE, message, G_TYPE_DOUBLE, static_cast<double>(limit) + 1, G_TYPE_NONE);
    char* value = jsc_value_to_string(part);
    std::string text = value;
    g_free(value);
    g_object_unref(part);
    g_object_unref(cut);
    return text;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data)
{
    auto const& caller = *static_cast<BridgeCaller*>(data);
    std::string text = message_text(message, caller.message_limit);
    auto source = is_asset_uri(caller.committed_uri()) ? PageSource::AssetTable : PageSource::Other;
    caller.message_handler(PageMessage { caller.label, source, std::move(text),
        std::make_shared<WebKitPageReply>(reply, jsc_value_get_context(message)) });
    return TRUE;
}

}

void install_bridge(WebKitUserContentManager* manager, std::string const& script, BridgeCaller caller)
{
    std::string allowed = std::string(asset_scheme) + "://*/*";
    char const* allow_list[] = { allowed.c_str(), nullptr };
    auto* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, user_script);
    webkit_user_script_unref(user_script);

    std::string name(bridge_handler_name);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
    auto signal = "script-message-with-reply-received::" + name;
    g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_message), new BridgeCaller(std::move(caller)),
        [](gpointer data, GClosure*) { delete static_cast<BridgeCaller*>(data); }, GConnectFlags {});
}

void emit_to_page(WebKitWebView* view, std::string_view event, std::string const& payload_json)
{
    // Event names are ours ("app-stopped"); one that would need quoting in the script is not sent.
    for (char c : event) {
        if (!g_ascii_isalnum(c) && c != '-' && c != '_')
            return;
    }
    std::string script = "window.dispatchEvent(new CustomEvent(\"vantrel:" + std::string(event) + "\", { detail: "
        + payload_json + " }));";
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}
