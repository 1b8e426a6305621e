#pragma once

#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test_files {

inline constexpr char const* app_identifier = "com.pellucor.vantrel";

// A user profile of its own in a temporary folder: home, XDG folders, registry, a bin folder first
// on PATH; commands run in it through the host's own invoker (VANTREL_INVOKE).
struct Profile {
    ScratchFolder scratch;
    std::vector<std::string> env;

    Profile()
    {
        for (auto name : { "home", "data", "config", "registry", "bin", "work" })
            std::filesystem::create_directories(scratch / name);
        env = { "HOME=" + (scratch / "home").string(), "XDG_DATA_HOME=" + (scratch / "data").string(),
            "XDG_CONFIG_HOME=" + (scratch / "config").string(), "VANTREL_REGISTRY_DIR=" + (scratch / "registry").string(),
            "PATH=" + (scratch / "bin").string() + ":/usr/bin:/bin", "TZ=UTC0" };
    }

    Run invoke(std::string command, std::optional<std::string> args = std::nullopt, std::string invoker = VANTREL_INVOKE) const
    {
        return invoke_through({}, std::move(command), std::move(args), std::move(invoker));
    }

    // As `invoke`, with the invoker started by `starter`, a command that ends by running it (env
    // with its options, say).
    Run invoke_through(std::vector<std::string> argv, std::string command, std::optional<std::string> args = std::nullopt,
        std::string invoker = VANTREL_INVOKE) const
    {
        argv.push_back(std::move(invoker));
        argv.push_back(std::move(command));
        if (args)
            argv.push_back(*args);
        return run_program(argv, env, scratch / "work");
    }

    std::filesystem::path log_file() const { return scratch / "data" / app_identifier / "logs" / "app.log"; }
};

// The log's lines after the last session banner.
inline std::string log_lines(std::string const& text)
{
    auto end_of_banner = text.rfind("=\n\n");
    return end_of_banner == std::string::npos ? text : text.substr(end_of_banner + 3);
}

}
