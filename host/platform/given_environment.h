#pragma once

namespace vantrel::platform {

// From now on every program this process starts gets the environment this process has now, the
// one its parent gave it, not what it sets for itself later (the settings its toolkit and web view
// make for their own use). Called once at start, before anything sets a variable and before any
// thread is made. Until then a started program gets this process's environment as it is.
void keep_given_environment();

}
