#include "platform/os_error.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vantrel {

std::string os_error_text(int code)
{
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message = length > 0 ? platform::windows::narrow({ buffer, length }) : std::string();
    LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '\t'))
        message.pop_back();
    // A code the system has no text for is named as the C library names an unknown errno.
    if (message.empty())
        message = "Unknown error " + std::to_string(code);
    return message + " (os error " + std::to_string(code) + ")";
}

Error os_error(int code)
{
    return Error { code, os_error_text(code) };
}

}
