/*
 * Converts between UTF-8 text and filesystem paths through the wide form that Windows paths
 * natively use.
 */
#include "platform/path_text.h"

#include "platform/windows/wide_text.h"

namespace vantrel {

std::filesystem::path path_from_utf8(std::string_view text)
{
    return std::filesystem::path(platform::windows::widen(text));
}

std::string path_to_utf8(std::filesystem::path const& path)
{
    return platform::windows::narrow(path.native());
}

}
