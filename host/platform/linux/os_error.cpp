#include "platform/os_error.h"

#include <cstring>

namespace vantrel {

std::string os_error_text(int code)
{
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    char const* text = strerror_r(code, buffer, sizeof buffer);
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '\t'))
        message.pop_back();
    return message + " (os error " + std::to_string(code) + ")";
}

Error os_error(int code)
{
    return Error { code, os_error_text(code) };
}

}
