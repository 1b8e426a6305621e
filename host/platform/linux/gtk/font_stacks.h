#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrel::platform {

// Whether the engine would draw with a named font family on this machine.
using FamilyFound = std::function<bool(std::string_view family)>;

// The stylesheet with the font stacks it defines (custom properties named "--font-…") cut to the
// families found here and the generic ones, in their order. The stacks name Windows' families first;
// the engine asks the font configuration about every family it cannot find, for every weight and
// size, and such a question costs as much as a full match, so the families it would skip anyway are
// left out. A stack that would lose all its families, or that holds more than family names, stays.
std::string cut_font_stacks(std::string_view css, FamilyFound const& found);

// Through fontconfig: a font is installed under the family's name, or the configuration puts an
// installed family first or binds one to it more than weakly (as the metric aliases do).
bool font_family_found_here(std::string_view family);

}
