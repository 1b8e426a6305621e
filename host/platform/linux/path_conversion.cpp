/*
 * On Linux, paths and text are both byte strings, so they pass through unchanged.
 */
#include "platform/path_text.h"

namespace vantrel {

std::filesystem::path path_from_utf8(std::string_view text)
{
    return std::filesystem::path(std::string(text));
}

std::string path_to_utf8(std::filesystem::path const& path)
{
    return path.native();
}

}
