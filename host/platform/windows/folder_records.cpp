/*
 * Walks a folder's listing in batches, handing each chained record of a batch to the callback, and
 * succeeds once the system reports no more files.
 */
#include "platform/windows/folder_records.h"

#include "platform/os_error.h"

#include <memory>

namespace vantrel::platform::windows {

Result<void> for_each_record(HANDLE folder, std::function<void(FILE_ID_BOTH_DIR_INFO const&)> const& record)
{
    constexpr std::size_t buffer_bytes = 64 * 1024;
    auto buffer = std::make_unique<std::uint64_t[]>(buffer_bytes / sizeof(std::uint64_t));
    // The restart class begins at the first record even on a handle that was listed before; later
    // calls go on from there.
    auto info_class = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!GetFileInformationByHandleEx(folder, info_class, buffer.get(), buffer_bytes)) {
            if (GetLastError() == ERROR_NO_MORE_FILES)
                return {};
            return os_error(static_cast<int>(GetLastError()));
        }
        info_class = FileIdBothDirectoryInfo;
        auto* at = reinterpret_cast<unsigned char const*>(buffer.get());
        for (;;) {
            auto const& entry = *reinterpret_cast<FILE_ID_BOTH_DIR_INFO const*>(at);
            record(entry);
            // A zero offset marks the batch's last record.
            if (entry.NextEntryOffset == 0)
                break;
            at += entry.NextEntryOffset;
        }
    }
}

}
