#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts between the portable code (UTF-8) and the system's calls (UTF-16 in wchar_t).
namespace vantrel::platform::windows {

// Invalid UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view text);

// Nothing when the text holds an unpaired surrogate.
std::optional<std::string> narrow_strict(std::wstring_view text);

// An unpaired surrogate keeps its own three-byte form, which no UTF-8 check accepts, so that a
// reader can still tell such a text from a valid one.
std::string narrow_keeping_surrogates(std::wstring_view text);

}
