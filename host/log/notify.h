#pragma once

#include <string>

namespace vantrel {

// Raises a desktop notification and returns at once: the call into the notification service runs
// on a worker of its own, in the order of the calls, so a hung service never holds the caller.
// Nothing is reported, whether or not it appears.
void notify_user(std::string const& title, std::string const& body);

}
