#include "platform/windows/entry_itself.h"

#include "platform/windows/final_path.h"
#include "platform/windows/folder_records.h"
#include "platform/windows/path_forms.h"

#include <optional>
#include <string_view>

namespace vantrel::platform::windows {

namespace {

bool same_ignoring_case(std::wstring_view a, std::wstring_view b)
{
    return !a.empty()
        && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The entry's name as the folder lists it: `name` itself where the folder lists that name byte for
// byte; else the one entry that `name` names in another letter case or by its short (8.3) name, as a
// volume that ignores case finds it. None where the folder lists no such entry, or several.
std::optional<std::wstring> listed_name(HANDLE folder, std::wstring const& name)
{
    bool exact = false;
    int others = 0;
    std::wstring other;
    auto walked = for_each_record(folder, [&](FILE_ID_BOTH_DIR_INFO const& record) {
        std::wstring_view long_name(record.FileName, record.FileNameLength / sizeof(wchar_t));
        std::wstring_view short_name(record.ShortName, record.ShortNameLength / sizeof(wchar_t));
        if (long_name == name) {
            exact = true;
        } else if (same_ignoring_case(long_name, name) || same_ignoring_case(short_name, name)) {
            ++others;
            other = long_name;
        }
    });
    if (!walked)
        return std::nullopt;
    if (exact)
        return name;
    if (others == 1)
        return other;
    return std::nullopt;
}

}

bool is_entry_itself(HANDLE folder, std::wstring const& folder_path, std::wstring const& name, HANDLE entry)
{
    auto final_path = final_path_of(entry);
    if (!final_path)
        return false;
    std::wstring const in_folder = entry_path_in(folder_path, L"");
    if (!final_path->starts_with(in_folder))
        return false;
    std::wstring_view final_name = std::wstring_view(*final_path).substr(in_folder.size());
    if (final_name.empty() || final_name.find(L'\\') != std::wstring_view::npos)
        return false;
    // The names the walk hands over are the listing's own; a name given in another form is looked up.
    if (final_name == name)
        return true;
    auto listed = listed_name(folder, name);
    return listed && *listed == final_name;
}

}
