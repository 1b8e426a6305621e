/*
 * Decides which navigations a web view may follow, through a decide-policy handler attached by
 * refuse_foreign_navigation. judge_navigation is a pure decision: asset-scheme pages load in
 * place, outward web, mail or telephone links meant for elsewhere go to the desktop, and
 * everything else is refused. on_decide_policy turns WebKit's navigation and new-window decisions
 * into a NavigationRequest and acts on the verdict. A launched desktop handler gets the
 * environment the host was given, not the process's current one.
 */
#include "platform/linux/gtk/navigation_policy.h"

#include "platform/linux/given_environment.h"
#include "platform/linux/gtk/asset_scheme.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <array>
#include <string>
#include <string_view>

namespace vantrel::platform {

namespace {

std::string scheme_of(std::string_view uri)
{
    auto colon = uri.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string scheme(uri.substr(0, colon));
    for (auto& c : scheme)
        c = static_cast<char>(g_ascii_tolower(c));
    return scheme;
}

bool opens_elsewhere(std::string_view scheme)
{
    static constexpr std::array<std::string_view, 4> schemes { "http", "https", "mailto", "tel" };
    for (auto candidate : schemes) {
        if (scheme == candidate)
            return true;
    }
    return false;
}

// GIO would start the handler with this process's environment as it is now; it gets the one the
// host was given, as every program the host starts does.
void open_with_desktop_handler(char const* uri)
{
    GAppLaunchContext* context = g_app_launch_context_new();
    gchar** current = g_get_environ();
    // Every variable of the current environment is unset first, so only those of
    // environment_for_programs reach the handler.
    for (gchar** entry = current; *entry; ++entry) {
        std::string_view text(*entry);
        g_app_launch_context_unsetenv(context, std::string(text.substr(0, text.find('='))).c_str());
    }
    g_strfreev(current);
    for (char* const* entry = environment_for_programs(); *entry; ++entry) {
        std::string_view text(*entry);
        auto equals = text.find('=');
        // Entries without '=' are skipped.
        if (equals != std::string_view::npos)
            g_app_launch_context_setenv(context, std::string(text.substr(0, equals)).c_str(), std::string(text.substr(equals + 1)).c_str());
    }
    // Launch errors are not reported, since no GError pointer is passed.
    g_app_info_launch_default_for_uri(uri, context, nullptr);
    g_object_unref(context);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer opener)
{
    // Other decision types, such as responses, are left to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    auto* request = webkit_navigation_action_get_request(action);
    char const* uri = webkit_uri_request_get_uri(request);
    auto modifiers = webkit_navigation_action_get_modifiers(action);
    // Button 1 is the primary button. A primary click with Ctrl or Shift held counts as meant for
    // elsewhere, the same as a new-window action.
    bool primary_click = webkit_navigation_action_get_mouse_button(action) == 1;
    bool elsewhere = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
        || (primary_click && (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)));

    auto verdict = judge_navigation({ uri ? uri : "", elsewhere });
    // Returning FALSE lets WebKit carry out the navigation; every other case is ignored below.
    if (verdict == NavigationVerdict::Follow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    // The opener travels as an int in the signal's user-data pointer. With LinkOpener::Off, an
    // outward link is only ignored.
    if (verdict == NavigationVerdict::OpenElsewhere && GPOINTER_TO_INT(opener) == static_cast<int>(LinkOpener::Desktop))
        open_with_desktop_handler(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}

NavigationVerdict judge_navigation(NavigationRequest const& request)
{
    auto scheme = scheme_of(request.uri);
    // An asset address that is meant for elsewhere is not followed; it falls through to the tests
    // below.
    if (scheme == asset_scheme && !request.meant_for_elsewhere)
        return NavigationVerdict::Follow;
    if (request.meant_for_elsewhere && opens_elsewhere(scheme))
        return NavigationVerdict::OpenElsewhere;
    return NavigationVerdict::Refuse;
}

void refuse_foreign_navigation(WebKitWebView* view, LinkOpener opener)
{
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), GINT_TO_POINTER(static_cast<int>(opener)));
}

}
