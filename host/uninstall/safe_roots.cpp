#include "uninstall/safe_roots.h"

#include "platform/file_system.h"
#include "text/unicode.h"
#include "uninstall/leftover_roots.h"

namespace vantrel {

namespace {

std::string resolved_or_given(std::string const& path)
{
    auto resolved = platform::resolve_path(path);
    return resolved ? *resolved : path;
}

std::string without_trailing_separators(std::string text)
{
    while (!text.empty() && platform::is_path_separator(text.back()))
        text.pop_back();
    return text;
}

}

std::vector<SafeRoot> safe_roots()
{
    std::vector<SafeRoot> roots;
    for (auto const& root : leftover_roots()) {
        std::string exact = without_trailing_separators(resolved_or_given(root));
        if (exact.empty())
            continue;
        roots.push_back({ to_lower(exact), exact });
    }
    return roots;
}

std::string folded_path(std::string const& path)
{
    return to_lower(resolved_or_given(path));
}

bool is_strictly_below(std::string_view path, std::string_view root)
{
    return path.size() > root.size() + 1 && path.starts_with(root) && platform::is_path_separator(path[root.size()]);
}

bool is_below_safe_root(std::string_view folded, std::vector<SafeRoot> const& roots)
{
    for (auto const& root : roots) {
        if (is_strictly_below(folded, root.folded))
            return true;
    }
    return false;
}

bool lands_below_safe_root(std::string_view location, std::vector<SafeRoot> const& roots)
{
    for (auto const& root : roots) {
        if (is_strictly_below(location, root.exact))
            return true;
    }
    return false;
}

}
