// libFuzzer target: the leftover name matcher on any folder name and target. Besides what the
// sanitizers catch, a match must contain the cleaned target, and the cleaned target must match
// itself.
#include "text/unicode.h"
#include "uninstall/leftover_name.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string input(reinterpret_cast<char const*>(data), size);
    auto cut = input.find('\0');
    std::string folder = vantrel::to_lower(input.substr(0, cut));
    std::string target = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    std::string cleaned = vantrel::cleaned_leftover_target(target);
    if (vantrel::matches_leftover_name(folder, target) && folder.find(cleaned) == std::string::npos)
        std::abort();
    if (!vantrel::matches_leftover_name(cleaned, target))
        std::abort();
    return 0;
}
