// The command line that hands explorer a folder: explorer reads a blank or a comma outside quotes
// as the end of the path.
#include "platform/windows/folder_opener.h"

#include <gtest/gtest.h>

using vantrel::platform::windows::explorer_command_line;

TEST(WindowsFolderOpener, APathWithABlankOrACommaIsQuoted)
{
    struct Case {
        char const* folder;
        wchar_t const* command_line;
    } const cases[] = {
        { "C:\\Apps\\Lumen,Inc", L"explorer \"C:\\Apps\\Lumen,Inc\"" },
        { "\\\\server\\share\\a,b", L"explorer \"\\\\server\\share\\a,b\"" },
        { "C:\\Program Files\\Example", L"explorer \"C:\\Program Files\\Example\"" },
        { "C:\\Apps\\Plain", L"explorer C:\\Apps\\Plain" },
        { "C:\\", L"explorer C:\\" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(explorer_command_line(c.folder), c.command_line);
    }
}
