/*
 * Closes the held handle once; std::exchange leaves no_native_handle behind, so a repeated reset
 * does nothing.
 */
#include "platform/descriptor.h"

#include <windows.h>

namespace vantrel::platform {

void Descriptor::reset()
{
    if (m_handle != no_native_handle && m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(std::exchange(m_handle, no_native_handle));
}

}
