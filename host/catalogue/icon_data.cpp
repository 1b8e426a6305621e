/*
 * Finds an application's icon as a BMP data URL. The display icon value is cleaned to a path and
 * used when that path exists; otherwise a callable supplies the main executable. icon_data_of asks
 * the shell for pixels through the shared file cache, applies the alpha rule, then builds the BMP
 * and its data URL.
 */
#include "catalogue/icon_data.h"

#include "catalogue/bmp_image.h"
#include "catalogue/executable_discovery.h"
#include "platform/icon_pixels.h"
#include "text/unicode.h"

#include <charconv>
#include <cstdint>

namespace vantrel {

namespace {

std::string_view drop_surrounding_quotes(std::string_view text)
{
    if (text.size() > 1 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// An optional sign and one or more ASCII digits, within the 32-bit signed range.
bool is_int32(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // from_chars takes no plus sign.
    std::string_view number = text.front() == '+' ? text.substr(1) : text;
    std::int32_t value = 0;
    // "+5" parses as "5"; "2147483648" fails with a range error, while "-2147483648" passes.
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc {} && end == number.data() + number.size();
}

std::optional<std::string> icon_with_fallback(platform::FileCache& files, std::optional<std::string> const& display_icon, auto main_executable)
{
    if (display_icon) {
        std::string cleaned = clean_display_icon(*display_icon);
        // A file or a folder both count; once the path exists its result is returned even with no
        // icon, and the main executable is not tried.
        if (files.kind(cleaned) != platform::PathKind::Missing)
            return icon_data_of(files, cleaned);
    }
    // Called only here, so the discovery behind it runs only when the display icon names no
    // existing path.
    auto main = main_executable();
    if (!main)
        return std::nullopt;
    return icon_data_of(files, *main);
}

}

std::string clean_display_icon(std::string const& display_icon)
{
    std::string_view text = drop_surrounding_quotes(trim_white_space(display_icon));
    auto comma = text.rfind(',');
    // "C:\App\a.exe",0 keeps both quotes in the first step, since it does not end in one; ",0"
    // goes, then the quotes that now surround it.
    if (comma != std::string_view::npos && is_int32(text.substr(comma + 1)))
        text = trim_white_space(text.substr(0, comma));
    return std::string(drop_surrounding_quotes(text));
}

std::optional<std::string> icon_data_of(platform::FileCache& files, std::string const& source_path)
{
    auto pixels = platform::shell_icon_pixels(source_path, files);
    // Only positive sizes reach bmp_image.
    if (!pixels || pixels->width <= 0 || pixels->height <= 0)
        return std::nullopt;
    apply_alpha_rule(pixels->bgra);
    return bmp_data_url(bmp_image(*pixels));
}

std::optional<std::string> app_icon_data(std::optional<std::string> const& display_icon,
    std::optional<std::string> const& install_location, std::string const& name)
{
    platform::FileCache files;
    // One cache serves the existence test and the discovery; a missing install location becomes
    // "", which discovery treats as blank.
    return icon_with_fallback(files, display_icon, [&] { return find_main_executable(files, install_location.value_or(""), display_icon, name); });
}

std::optional<std::string> icon_data_with_main(platform::FileCache& files, std::optional<std::string> const& display_icon,
    std::optional<std::string> const& main_executable)
{
    return icon_with_fallback(files, display_icon, [&] { return main_executable; });
}

}
