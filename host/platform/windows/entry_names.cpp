#include "platform/file_system.h"

#include "support/utf8.h"

#include <string>
#include <string_view>

namespace vantrel::platform {

namespace {

// A device's name names the device in every folder: the part before the first dot, blanks after it
// dropped, is CON, PRN, AUX, NUL, or COM or LPT with one digit (a superscript one too), in any case.
bool is_device_name(std::string_view name)
{
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    if (!base.starts_with("COM") && !base.starts_with("LPT"))
        return false;
    std::string_view number = std::string_view(base).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" || number == "\xC2\xB2"
        || number == "\xC2\xB3";
}

}

bool path_can_name(std::string const& name)
{
    if (name.empty() || !is_valid_utf8(name))
        return false;
    // A path drops a trailing dot or blank, and reads these characters as a stream, a wildcard or a
    // separator.
    if (name.back() == '.' || name.back() == ' ')
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    }
    return !is_device_name(name);
}

}
