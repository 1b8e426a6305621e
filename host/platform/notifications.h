#pragma once

#include <string>

namespace vantrel::platform {

// Shows a silent, short desktop notification under the sender name "Tovalen", title and body as plain
// text. Blocks until the notification service answers (a hung service holds it for up to 25 s), so
// callers hand it to a worker. False when there is no service or it refused.
bool show_notification(std::string const& title, std::string const& body);

}
