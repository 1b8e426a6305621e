/*
 * Quotes a single argument so that CommandLineToArgvW reads it back unchanged.
 */
#include "platform/windows/command_line.h"

namespace vantrel::platform::windows {

std::wstring quoted_argument(std::wstring_view argument)
{
    // An empty argument must still be quoted; without the quotes it would vanish.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    return always_quoted_argument(argument);
}

std::wstring always_quoted_argument(std::wstring_view argument)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // And before the closing quote.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

}
