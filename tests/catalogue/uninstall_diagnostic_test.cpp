/*
 * Checks diagnose_uninstall against a table of uninstall commands, install locations and hive
 * flags, each row giving whether the entry can be uninstalled and the exact reason text. Real
 * files are written in a temporary folder so that found and missing programs are told apart by the
 * disk.
 */
#include "catalogue/uninstall_diagnostic.h"

#include "catalogue_fixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using fixture::TempFolder;

namespace {

// The expected reason texts; missing is a prefix that the diagnosis follows with the program path
// it looked for.
constexpr char const* msi = "MSI Installer uninstallation command. Requires UAC elevation.";
std::string const missing = "Uninstaller program was not found on disk at: ";
constexpr char const* machine_text = "Standard setup uninstaller located in Local Machine (HKLM). Spawning this uninstaller will prompt for UAC elevation.";
constexpr char const* user_text = "User-specific setup uninstaller (HKCU). Can be run with current user permissions.";
constexpr char const* store = "Microsoft Store UWP App. These apps must be uninstalled via Windows Settings or PowerShell.";
constexpr char const* system_text = "Windows system component or driver. Uninstallation is protected.";
constexpr char const* none = "No uninstall command (UninstallString) registered by this application.";

}

TEST(UninstallDiagnostic, Cases)
{
    TempFolder dir;
    fixture::write_text(dir / "Program Files/App/unins000.exe", "x");
    std::string const program = dir / "Program Files/App/unins000.exe";
    std::string const program_folder = dir / "Program Files/App";
    // The folder name Program Files holds a blank, so an unquoted command is cut there: the
    // diagnosis looks for dir/Program, which does not exist, and reports that path.
    std::string const cut = dir / "Program";
    fixture::write_text(dir / "bin/remove.exe", "x");
    std::string const bare = dir / "bin/remove.exe";
    // Built with a length because a string literal would end at the NUL; put inside quotes it
    // makes a program path that names no file.
    std::string const nul_tail = std::string(1, '\0') + "x";

    struct Case {
        char const* what;
        std::optional<std::string> command;
        std::optional<std::string> location;
        bool machine;
        bool can_uninstall;
        std::string reason;
    };
    // Worked rows: MSI commands are found whatever the case, the .exe suffix, leading folders or
    // the hive; with no closing quote the whole command is the path sought; two leading quotes
    // give an empty path; a folder is no program; a blank command counts as none, so the location
    // decides, and Windows anywhere in a location means a system component.
    Case const cases[] = {
        { "msi product code", "MsiExec.exe /X{1234-5678}", std::nullopt, true, true, msi },
        { "msiexec without .exe", "msiexec /x {ABC}", std::nullopt, false, true, msi },
        { "msiexec after folders", "C:\\Windows\\System32\\msiexec.exe /x", std::nullopt, true, true, msi },
        { "unquoted path cut at blank", program + " /SILENT", std::nullopt, true, false, missing + cut },
        { "quoted path, machine", "\"" + program + "\" /SILENT", std::nullopt, true, true, machine_text },
        { "quoted path, user", "\"" + program + "\" /SILENT", std::nullopt, false, true, user_text },
        { "bare path with arguments, user", bare + " --all", std::nullopt, false, true, user_text },
        { "no closing quote", "\"" + program + " /S", std::nullopt, true, false, missing + "\"" + program + " /S" },
        { "two leading quotes", "\"\"" + program, std::nullopt, true, false, missing },
        { "program is a folder", "\"" + program_folder + "\"", std::nullopt, true, false, missing + program_folder },
        { "a NUL inside the program path", "\"" + program + nul_tail + "\"", std::nullopt, true, false, missing + program + nul_tail },
        { "command trimmed", "  \"" + program + "\"  ", std::nullopt, false, true, user_text },
        { "command judged before location", "\"" + program + "\"", "C:\\Windows", true, true, machine_text },
        { "blank command, store folder", "   ", "C:\\Program Files\\WindowsApps\\App", true, false, store },
        { "system32", std::nullopt, "C:\\Windows\\System32\\drivers", true, false, system_text },
        { "windows anywhere", std::nullopt, "C:\\Program Files\\My Windows Tool", false, false, system_text },
        { "no command, no location", std::nullopt, std::nullopt, true, false, none },
        { "no command, empty location", std::nullopt, "", true, false, none },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cache for each row, so no row sees path kinds that an earlier row learned.
        platform::FileCache files;
        auto result = diagnose_uninstall(files, c.command, c.location, c.machine);
        EXPECT_EQ(result.can_uninstall, c.can_uninstall);
        EXPECT_EQ(result.reason, c.reason);
    }
}
