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

namespace {

// Below a root, and neither a root itself nor a folder holding one: a user's variables may put one
// root below another.
SafeRoot const* safe_root_of(std::string_view path, std::vector<SafeRoot> const& roots, std::string SafeRoot::*form)
{
    SafeRoot const* below = nullptr;
    for (auto const& root : roots) {
        std::string_view root_form = root.*form;
        if (root_form == path || is_strictly_below(root_form, path))
            return nullptr;
        if (!below && is_strictly_below(path, root_form))
            below = &root;
    }
    return below;
}

}

bool is_below_safe_root(std::string_view folded, std::vector<SafeRoot> const& roots)
{
    return safe_root_of(folded, roots, &SafeRoot::folded) != nullptr;
}

SafeRoot const* safe_root_below(std::string_view location, std::vector<SafeRoot> const& roots)
{
    return safe_root_of(location, roots, &SafeRoot::exact);
}

}
