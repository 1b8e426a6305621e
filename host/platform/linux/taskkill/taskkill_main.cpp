// vantrel-taskkill: this system's stand-in for Windows' taskkill, with its argument forms, its
// messages and its exit codes, so that the host's rules for that tool apply unchanged.
#include "platform/linux/taskkill/taskkill_arguments.h"
#include "platform/linux/taskkill/terminate.h"

#include <cstdio>

using namespace vantrel::taskkill;

int main(int argc, char** argv)
{
    auto request = parse_arguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!request) {
        std::fprintf(stderr, "%s\n", request.error().message.c_str());
        return request.error().code;
    }
    auto outcome = terminate_processes(*request);
    std::fputs(outcome.output.c_str(), stdout);
    std::fputs(outcome.errors.c_str(), stderr);
    return outcome.exit_code;
}
