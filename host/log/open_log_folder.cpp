/*
 * Resolves the log folder, creates it and opens it in the file manager. Each failure is written to
 * the log at ERROR with location open_log_folder and returned as the command's failure message.
 */
#include "log/open_log_folder.h"

#include "log/app_log.h"
#include "platform/folder_opener.h"
#include "platform/known_folders.h"
#include "platform/path_text.h"

namespace vantrel {

CommandResult open_log_folder(std::string_view identifier)
{
    auto data = platform::local_app_data_folder();
    if (!data) {
        std::string message = "Could not resolve app log directory";
        write_log("ERROR", "open_log_folder", message);
        return CommandResult::failure(message);
    }
    auto folder = *data / path_from_utf8(identifier) / "logs";
    std::error_code ignored;
    // Creation errors are ignored; a folder still missing shows up as the opener's failure.
    std::filesystem::create_directories(folder, ignored);
    auto opened = platform::open_folder_in_file_manager(path_to_utf8(folder));
    if (!opened) {
        auto message = "Failed to open log folder: " + opened.error().message;
        write_log("ERROR", "open_log_folder", message);
        return CommandResult::failure(message);
    }
    return CommandResult::ok();
}

}
