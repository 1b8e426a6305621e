/*
 * Opens an application's install folder in the file manager after tidying its text and checking
 * that it exists. folder_to_open trims the text and drops trailing separators. open_app_folder
 * rejects blank or missing paths, then calls the folder opener. Every failure is notified, logged
 * and returned.
 */
#include "processes/open_app_folder.h"

#include "log/app_log.h"
#include "log/notify.h"
#include "platform/file_system.h"
#include "platform/folder_opener.h"
#include "text/unicode.h"

namespace vantrel {

namespace {

constexpr char const* notification_title = "Open Folder Failed";
constexpr char const* log_location = "open_app_folder";

// Both separators, whatever this system's own: the folder texts come from Windows' registry.
bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

CommandResult fail(std::string message)
{
    notify_user(notification_title, message);
    write_log("ERROR", log_location, message);
    return CommandResult::failure(std::move(message));
}

}

std::string folder_to_open(std::string const& install_location)
{
    std::string folder(trim_white_space(install_location));
    // There is nothing to strip when the last byte is not a separator.
    if (folder.empty() || !is_separator(folder.back()))
        return folder;
    bool drive_root = folder.size() == 3 && folder[1] == ':';
    if (folder.size() <= 2 || drive_root)
        return folder;
    while (!folder.empty() && is_separator(folder.back()))
        folder.pop_back();
    return folder;
}

CommandResult open_app_folder(std::string const& install_location)
{
    if (trim_white_space(install_location).empty())
        return fail("No installation directory specified.");
    auto folder = folder_to_open(install_location);
    // A device (NUL, COM1) is neither a file nor a folder: there is nothing to open.
    auto kind = folder.empty() ? platform::PathKind::Missing : platform::path_kind(folder);
    // Both folders and files pass; the file manager is handed either.
    if (kind != platform::PathKind::Folder && kind != platform::PathKind::File)
        return fail("Path does not exist: " + install_location);
    auto opened = platform::open_folder_in_file_manager(folder);
    if (!opened)
        return fail("Failed to open folder: " + opened.error().message);
    return CommandResult::ok();
}

}
