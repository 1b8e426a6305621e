#pragma once

#include <functional>

typedef struct _WebKitWebContext WebKitWebContext;

namespace vantrel::platform {

class GtkShellApp;

inline constexpr char const* automation_variable = "VANTREL_AUTOMATION";

// Only the tests turn this on; a user's host never accepts a driver.
bool automation_requested();

// Lets a WebDriver session drive our windows' pages: each new browsing context it asks for is the
// next of our web views (main first, then the launcher). session_started runs when a driver connects.
void allow_automation(WebKitWebContext* context, GtkShellApp& app, std::function<void()> session_started);

}
