/*
 * Judges whether an entry's uninstaller can run. When the uninstall command is present it decides:
 * MSI commands are accepted without a lookup, and any other program is looked up through the file
 * cache. Otherwise the install location picks one of the fixed refusal reasons.
 */
#include "catalogue/uninstall_diagnostic.h"

#include "support/utf8.h"
#include "text/unicode.h"

namespace vantrel {

namespace {

UninstallDiagnostic result(bool can_uninstall, std::string reason)
{
    return { can_uninstall, std::move(reason) };
}

// The program of a command: the quoted part, or the text up to the first white space.
std::string program_path(std::string_view command)
{
    if (command.starts_with('"')) {
        auto close = command.find('"', 1);
        if (close == std::string_view::npos)
            return std::string(command);
        return std::string(command.substr(1, close - 1));
    }
    std::size_t pos = 0;
    while (pos < command.size()) {
        std::size_t start = pos;
        if (is_white_space(decode_utf8_at(command, pos)))
            return std::string(command.substr(0, start));
    }
    return std::string(command);
}

}

UninstallDiagnostic diagnose_uninstall(platform::FileCache& files, std::optional<std::string> const& uninstall_string,
    std::optional<std::string> const& install_location, bool machine)
{
    std::string_view command = uninstall_string ? trim_white_space(*uninstall_string) : std::string_view {};
    if (!command.empty()) {
        std::string lower = to_lower(command);
        // MSI commands are settled before the disk lookup, so msiexec is never searched for as a
        // path.
        if (contains(lower, "msiexec.exe") || lower.starts_with("msiexec"))
            return result(true, "MSI Installer uninstallation command. Requires UAC elevation.");
        std::string path = program_path(command);
        auto kind = files.kind(path);
        // Any kind other than missing or folder counts as a program found.
        if (kind == platform::PathKind::Missing || kind == platform::PathKind::Folder)
            return result(false, "Uninstaller program was not found on disk at: " + path);
        if (machine)
            return result(true, "Standard setup uninstaller located in Local Machine (HKLM). Spawning this uninstaller will prompt for UAC elevation.");
        return result(true, "User-specific setup uninstaller (HKCU). Can be run with current user permissions.");
    }
    if (install_location) {
        std::string lower = to_lower(*install_location);
        // Checked before the broader test below, since "windowsapps" also contains "windows".
        if (contains(lower, "windowsapps"))
            return result(false, "Microsoft Store UWP App. These apps must be uninstalled via Windows Settings or PowerShell.");
        if (contains(lower, "system32") || contains(lower, "windows"))
            return result(false, "Windows system component or driver. Uninstallation is protected.");
    }
    return result(false, "No uninstall command (UninstallString) registered by this application.");
}

}
