/*
 * Returns the program's arguments as UTF-8, reparsed from the process's wide command line instead
 * of argc and argv. The list is empty when parsing fails.
 */
#include "platform/program_arguments.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

namespace vantrel::platform {

std::vector<std::string> program_arguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return {};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(windows::narrow_keeping_surrogates(wide[i]));
    LocalFree(wide);
    return arguments;
}

}
