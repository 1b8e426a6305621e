/*
 * Names the file behind an open handle by its volume serial number and 64-bit file index, or
 * returns the system's last error when the query fails.
 */
#include "platform/windows/handle_identity.h"

#include "platform/os_error.h"

#include <windows.h>

namespace vantrel::platform::windows {

Result<FolderIdentity> identity_of(void* handle)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(handle, &info))
        return os_error(static_cast<int>(GetLastError()));
    return FolderIdentity { info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow };
}

}
