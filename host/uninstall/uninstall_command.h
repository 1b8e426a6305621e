#pragma once

#include "platform/process.h"
#include "support/result.h"
#include "uninstall/leftover_deletion.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class AsyncRuntime;

struct UninstallRequest {
    std::string uninstall_string;
    std::string app_name;
    std::optional<std::string> publisher;
};

// What the command reaches outside itself: the host's own in the program, stand-ins in tests.
struct UninstallServices {
    std::function<Result<platform::ChildProcess, platform::StartError>(std::string const& command, platform::JobBreakaway)> start;
    std::function<void(std::string const& title, std::string const& body)> notify;
    LogWriter log;
};

// The command processor, notifications and app.log.
UninstallServices host_uninstall_services();

using LeftoversAnswer = std::function<void(Result<std::vector<std::string>>)>;

// Runs the registered uninstall command through the command processor, waits for it on the
// blocking pool, pauses a second on the runtime's timer and answers the leftover folders it finds;
// no worker is held while it waits. A blank command or a failed start is notified, logged and
// answered as the failure, in that order. Call it on a worker; it answers from a worker.
void uninstall_app(AsyncRuntime& runtime, UninstallRequest request, UninstallServices services, LeftoversAnswer answer);

}
