/*
 * Lets a WebDriver session drive the app's web views, but only when the environment asks for it.
 * Each session, as it starts, is named and given a counter that hands out the app's automation
 * views in order. The started callback then runs.
 */
#include "platform/linux/gtk/automation.h"

#include "platform/linux/gtk/gtk_app.h"

#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string_view>

namespace vantrel::platform {

namespace {

// One per session: handed_out is the index of the next view that session asks the app for.
struct SessionViews {
    GtkShellApp* app;
    std::size_t handed_out = 0;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data)
{
    auto& views = *static_cast<SessionViews*>(data);
    WebKitWebView* view = views.app->automation_view(views.handed_out);
    // With no view at that index, the count stays put, so the next request asks for the same index
    // again.
    if (view)
        ++views.handed_out;
    return view;
}

struct Automation {
    GtkShellApp* app;
    std::function<void()> session_started;
};

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data)
{
    auto& automation = *static_cast<Automation*>(data);
    auto* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "vantrel");
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // The counter is freed with the signal connection, that is, when the session goes.
    g_signal_connect_data(session, "create-web-view", G_CALLBACK(on_create_web_view),
        new SessionViews { automation.app },
        [](gpointer views, GClosure*) { delete static_cast<SessionViews*>(views); }, GConnectFlags {});
    if (automation.session_started)
        automation.session_started();
}

}

bool automation_requested()
{
    // Only the exact value "1" turns it on; "true" or "yes" do not.
    char const* value = std::getenv(automation_variable);
    return value && std::string_view(value) == "1";
}

void allow_automation(WebKitWebContext* context, GtkShellApp& app, std::function<void()> session_started)
{
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect_data(context, "automation-started", G_CALLBACK(on_automation_started),
        new Automation { &app, std::move(session_started) },
        [](gpointer automation, GClosure*) { delete static_cast<Automation*>(automation); }, GConnectFlags {});
}

}
