#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform {

// An answer this long is not handed to the page as a script value: the engine would keep two UTF-16
// copies of it in the host until its collector ran (21 MiB for a catalogue of 1,000 entries). It
// waits here instead and the page's bridge fetches it from the asset scheme.
inline constexpr std::size_t long_answer_bytes = 256 * 1024;

// Where answers wait, under the asset origin.
inline constexpr std::string_view long_answer_path = "/answers/";

// Keeps the answer under an unguessable name and returns the address it is fetched from. Of more
// than a few waiting answers (a page gone before it fetched its answer), the oldest is dropped.
// UI thread only, like every other use of the web views.
std::string park_long_answer(std::string envelope);

// The answer waiting at this request path, taken out: each is served once.
std::optional<std::string> take_long_answer(std::string_view path);

}
