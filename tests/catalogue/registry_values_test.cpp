/*
 * Checks registry_text, which turns raw registry data into UTF-8 text, and is_system_component,
 * each over a table of named cases. units builds value data from UTF-16 code units, low byte
 * first, just as the registry stores string data.
 */
#include "catalogue/registry_values.h"

#include <gtest/gtest.h>

using namespace vantrel;
using platform::RegistryValue;
using platform::ValueType;

namespace {

// No terminator is added. Cases that need embedded or trailing NULs build the u16string with an
// explicit length, because a bare literal stops at its first NUL.
RegistryValue units(ValueType type, std::u16string const& text)
{
    RegistryValue value { type, {} };
    for (char16_t u : text) {
        value.data.push_back(static_cast<std::uint8_t>(u & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return value;
}

}

TEST(RegistryValues, TextDecoding)
{
    // "AB" plus one byte makes five bytes; the lone last byte is not part of any unit and is
    // dropped.
    auto odd = units(ValueType::String, u"AB");
    odd.data.push_back(0x43);
    struct Case {
        char const* what;
        RegistryValue value;
        std::optional<std::string> text;
    };
    // Trailing NULs end the text. An unpaired high surrogate becomes U+FFFD and the next unit is
    // kept. In a MultiString the NUL-separated parts are joined with "\n", and an inner empty part
    // stays as an empty line. Only the string types give text: Dword and Binary give nullopt,
    // while empty data gives "".
    Case const cases[] = {
        { "plain", units(ValueType::String, u"App\0"), "App" },
        { "all trailing NULs", units(ValueType::String, std::u16string(u"App\0\0\0", 6)), "App" },
        { "odd last byte ignored", odd, "AB" },
        { "unpaired surrogate", units(ValueType::String, u"A\xD800" u"B"), "A\uFFFD" "B" },
        { "surrogate pair", units(ValueType::String, u"\xD83D\xDE00"), "\U0001F600" },
        { "expand string unexpanded", units(ValueType::ExpandString, u"%ProgramFiles%\\App"), "%ProgramFiles%\\App" },
        { "multi string joined", units(ValueType::MultiString, std::u16string(u"A\0B\0\0", 5)), "A\nB" },
        { "multi string inner empty", units(ValueType::MultiString, std::u16string(u"A\0\0B\0\0", 6)), "A\n\nB" },
        { "empty data", RegistryValue { ValueType::String, {} }, "" },
        { "dword is no text", RegistryValue { ValueType::Dword, { 1, 0, 0, 0 } }, std::nullopt },
        { "binary is no text", units(ValueType::Binary, u"App"), std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(registry_text(c.value), c.text);
    }
}

TEST(RegistryValues, SystemComponent)
{
    struct Case {
        char const* what;
        RegistryValue value;
        bool hidden;
    };
    // A big-endian Dword is read big-endian, so {0,0,0,1} hides an entry and {1,0,0,0} does not.
    // The value type and size must match exactly: 8 bytes under Dword, a Qword or the text "1"
    // never hide.
    Case const cases[] = {
        { "dword 1", { ValueType::Dword, { 1, 0, 0, 0 } }, true },
        { "big-endian 1", { ValueType::DwordBigEndian, { 0, 0, 0, 1 } }, true },
        { "big-endian bytes read little-endian", { ValueType::DwordBigEndian, { 1, 0, 0, 0 } }, false },
        { "dword 0", { ValueType::Dword, { 0, 0, 0, 0 } }, false },
        { "dword with 8 bytes", { ValueType::Dword, { 1, 0, 0, 0, 0, 0, 0, 0 } }, false },
        { "qword 1", { ValueType::Qword, { 1, 0, 0, 0, 0, 0, 0, 0 } }, false },
        { "text 1", units(ValueType::String, u"1"), false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_system_component(c.value), c.hidden);
    }
}
