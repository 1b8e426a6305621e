#include "uninstall/uninstall_command.h"

#include "commands/async_runtime.h"
#include "log/app_log.h"
#include "log/notify.h"
#include "text/unicode.h"
#include "uninstall/leftover_search.h"

#include <chrono>

namespace vantrel {

using platform::JobBreakaway;
using platform::StartFailure;

namespace {

// A moment for the uninstaller's last file operations to settle before the search.
constexpr std::chrono::milliseconds pause_after_uninstaller { 1000 };

}

UninstallServices host_uninstall_services()
{
    return { platform::start_command_processor, notify_user, write_log };
}

void uninstall_app(AsyncRuntime& runtime, UninstallRequest request, UninstallServices services, LeftoversAnswer answer)
{
    auto fail = [&](std::string const& message) {
        services.notify("Uninstall Failed", message);
        services.log("ERROR", "uninstall_app", message);
        answer(Error { 0, message });
    };
    if (trim_white_space(request.uninstall_string).empty()) {
        fail("No uninstaller command specified.");
        return;
    }
    // The command processor parses the string itself, so it goes unchanged: no trimming, no quoting.
    auto started = services.start(request.uninstall_string, JobBreakaway::Yes);
    if (!started && started.error().failure == StartFailure::AccessDenied)
        started = services.start(request.uninstall_string, JobBreakaway::No);
    if (!started) {
        fail("Failed to launch uninstaller: " + started.error().error.message);
        return;
    }

    // No thread waits for the uninstaller: an uninstall that waits for its user holds nothing
    // that folder walks need. How it ended does not matter: a failed or cancelled one leaves
    // folders too.
    started->when_ended([&runtime, request = std::move(request), answer = std::move(answer)](int) {
        runtime.spawn_after(pause_after_uninstaller, [request, answer] {
            answer(find_leftover_folders(request.app_name, request.publisher));
        });
    });
}

}
