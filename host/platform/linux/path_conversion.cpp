#include "platform/path_text.h"

#include "support/utf8.h"

namespace vantrel {

std::filesystem::path path_from_utf8(std::string_view text)
{
    return std::filesystem::path(std::string(text));
}

std::string path_to_utf8(std::filesystem::path const& path)
{
    return path.native();
}

std::optional<std::string> path_to_utf8_strict(std::filesystem::path const& path)
{
    if (!is_valid_utf8(path.native()))
        return std::nullopt;
    return path.native();
}

}
