/*
 * Writes and reads the text form of a registry hive, the .reg file. format_hive writes the header
 * line, then each key as a bracketed path under the hive's root name, followed by its values; each
 * value takes the first form that reproduces its bytes: quoted text, then dword, then a hex byte
 * list. parse_hive turns file bytes into UTF-8 text and hands that text to HiveParser. The bytes
 * may be UTF-16LE after FF FE, or UTF-8. HiveParser walks the text line by line, starts a new key
 * at each bracketed line and attaches each value line to the latest key. Every failure carries
 * corrupt_hive_code and names the hive root; parser failures also name the line.
 */
#include "platform/linux/reg_file.h"

#include "text/unicode.h"
#include "text/utf16.h"
#include "support/utf8.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace vantrel::platform {

namespace {

// format_hive writes this line first, and a parsed text that is not empty must have it as its
// first line.
constexpr std::string_view header = "Windows Registry Editor Version 5.00";
constexpr std::string_view line_end = "\r\n";
// When a hex line reaches this many characters just after a comma, it ends with a backslash and
// goes on in an indented line.
constexpr std::size_t hex_line_width = 76;
// Every error that parse_hive returns carries this code.
constexpr int corrupt_hive_code = 1009;

// A text's bytes as the registry stores a REG_SZ: UTF-16LE with its terminating zero, each ASCII
// character as itself and a zero.
std::vector<std::uint8_t> terminated_utf16le_bytes_of(std::string_view text)
{
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        auto bytes = utf16_units_to_le_bytes(utf8_to_utf16(text));
        bytes.push_back(0);
        bytes.push_back(0);
        return bytes;
    }
    // The ASCII shortcut writes each byte at an even index; the zeroed vector supplies the high
    // bytes and the two-byte terminator, so "ab" gives 61 00 62 00 00 00.
    std::vector<std::uint8_t> bytes(text.size() * 2 + 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[2 * i] = static_cast<std::uint8_t>(text[i]);
    return bytes;
}

// Escapes only backslash and double quote, the two escapes that take_quoted undoes; the text a"b
// becomes "a\"b".
std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The parser splits lines at LF and drops a CR before it, so a text holding either can't stay on
// one quoted line.
bool has_line_break(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The text of a REG_SZ whose bytes the quoted form reproduces exactly, or nothing.
std::optional<std::string> quotable_text(RegistryValue const& value)
{
    // The length check means the data is whole UTF-16 units, including at least the terminator.
    if (value.type != ValueType::String || value.data.size() < 2 || value.data.size() % 2 != 0)
        return std::nullopt;
    auto units = utf16le_bytes_to_units(value.data);
    // Only one zero unit is allowed, and it must come last. Writing the text back through
    // terminated_utf16le_bytes_of adds exactly one terminator, so a missing or inner zero would
    // not round-trip.
    if (units.back() != 0)
        return std::nullopt;
    units.pop_back();
    if (units.find(u'\0') != std::u16string::npos)
        return std::nullopt;
    auto text = utf16_to_utf8(units);
    // The round trip through UTF-8 rejects unpaired surrogates; such values, and texts with line
    // breaks, fall back to the hex form.
    if (utf8_to_utf16(text) != units || has_line_break(text))
        return std::nullopt;
    return text;
}

std::string hex_prefix(ValueType type)
{
    // Every type other than Binary is written as hex(N):, with N its number in lowercase hex;
    // parse_data reads that prefix back to the same type.
    if (type == ValueType::Binary)
        return "hex:";
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(type));
    return buffer;
}

void append_value_line(std::string& out, HiveValue const& entry)
{
    // An empty name is the default value and is written as @.
    std::string line = entry.name.empty() ? "@=" : quote(entry.name) + "=";
    auto const& value = entry.value;
    if (auto text = quotable_text(value)) {
        out += line + quote(*text);
        out += line_end;
        return;
    }
    if (value.type == ValueType::Dword && value.data.size() == 4) {
        char buffer[16];
        // The four bytes are little-endian, so 78 56 34 12 is written as dword:12345678; data[3]
        // is widened before its shift by 24.
        std::uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | static_cast<std::uint32_t>(value.data[3]) << 24;
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        out += line + buffer;
        out += line_end;
        return;
    }
    line += hex_prefix(value.type);
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02x", value.data[i]);
        line += buffer;
        // A comma always comes before a break, so a continued line ends in ",\" and the next line
        // starts with two blanks; parse_bytes joins these lines again.
        if (i + 1 < value.data.size()) {
            line += ",";
            if (line.size() >= hex_line_width) {
                out += line + "\\";
                out += line_end;
                line = "  ";
            }
        }
    }
    out += line;
    out += line_end;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so a root name matches in any ASCII case; any other byte must be
        // equal.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view trim_blanks(std::string_view text)
{
    // Only spaces and tabs count as blanks; line breaks are left in place.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> parse_hex_number(std::string_view digits, std::size_t max_digits)
{
    // Allows 1 to max_digits digits, with no sign or prefix; with at most 8 digits, each shifted
    // in by 4 bits, the number fits in 32 bits.
    if (digits.empty() || digits.size() > max_digits)
        return std::nullopt;
    std::uint32_t number = 0;
    for (char c : digits) {
        int digit = hex_digit(c);
        if (digit < 0)
            return std::nullopt;
        number = number << 4 | static_cast<std::uint32_t>(digit);
    }
    return number;
}

// Parses one text once: next_line advances m_position and m_line, key lines add to m_keys, and
// value lines go to the latest key.
class HiveParser {
public:
    HiveParser(Hive hive, std::string_view text) : m_hive(hive), m_text(text) { }

    Result<std::vector<HiveKey>> parse()
    {
        // A text that is empty, or only blanks before trailing line breaks, parses as no keys
        // rather than failing on the header.
        if (trim_blanks(strip_line_breaks(m_text)).empty())
            return std::vector<HiveKey> {};
        auto first = next_line();
        if (trim_blanks(first) != header)
            return failure("the first line is not \"" + std::string(header) + "\"");
        while (!at_end()) {
            auto line = trim_blanks(next_line());
            // A comment line starts with ';' once leading blanks are gone.
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[') {
                if (auto error = parse_key_line(line))
                    return *error;
            } else if (line.front() == '"' || line.front() == '@') {
                if (auto error = parse_value_line(line))
                    return *error;
            } else {
                return failure("a line that is neither a key nor a value");
            }
        }
        return std::move(m_keys);
    }

private:
    static std::string_view strip_line_breaks(std::string_view text)
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        return text;
    }

    bool at_end() const { return m_position >= m_text.size(); }

    std::string_view next_line()
    {
        // Lines are counted from 1 for failure messages.
        ++m_line;
        auto end = m_text.find('\n', m_position);
        if (end == std::string_view::npos)
            end = m_text.size();
        auto line = m_text.substr(m_position, end - m_position);
        // Moving past the LF leaves m_position one past the end after a last line without LF;
        // at_end treats that as the end too.
        m_position = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    Error failure(std::string const& what) const
    {
        return Error { corrupt_hive_code, std::string(hive_root_name(m_hive)) + ".reg line " + std::to_string(m_line) + ": " + what };
    }

    std::optional<Error> parse_key_line(std::string_view line)
    {
        // The last ']' closes the key, so a key name may hold brackets; only blanks may follow it.
        auto close = line.rfind(']');
        if (close == std::string_view::npos || !trim_blanks(line.substr(close + 1)).empty())
            return failure("a key line without its closing bracket");
        auto name = line.substr(1, close - 1);
        if (!name.empty() && name.front() == '-')
            return failure("key deletions are not part of a hive file");
        auto root = hive_root_name(m_hive);
        // The name must be the root alone, or the root and a backslash.
        // [HKEY_CURRENT_USER\Software] gives the path Software, [HKEY_CURRENT_USER] gives the
        // empty path, and HKEY_CURRENT_USERX is refused.
        if (name.size() < root.size() || !equals_ignoring_ascii_case(name.substr(0, root.size()), root))
            return failure("a key outside " + std::string(root));
        auto rest = name.substr(root.size());
        if (!rest.empty() && rest.front() != '\\')
            return failure("a key outside " + std::string(root));
        if (!rest.empty())
            rest.remove_prefix(1);
        // A repeated key line adds a second entry with the same path; entries are not merged.
        m_keys.push_back(HiveKey { std::string(rest), {} });
        return std::nullopt;
    }

    // A quoted text at the front of `rest`, unescaped; `rest` is left after the closing quote.
    std::optional<std::string> take_quoted(std::string_view& rest)
    {
        if (rest.empty() || rest.front() != '"')
            return std::nullopt;
        std::string out;
        for (std::size_t i = 1; i < rest.size();) {
            // The run up to the next quote or backslash goes in whole; a plain loop finds it faster
            // than a search for either of a set.
            std::size_t stop = i;
            while (stop < rest.size() && rest[stop] != '"' && rest[stop] != '\\')
                ++stop;
            // Text that ends before a closing quote fails, and so does a backslash followed by
            // anything but a backslash or quote; so every text that quote writes comes back
            // exactly.
            if (stop == rest.size())
                return std::nullopt;
            out.append(rest.substr(i, stop - i));
            if (rest[stop] == '"') {
                rest.remove_prefix(stop + 1);
                return out;
            }
            if (stop + 1 >= rest.size() || (rest[stop + 1] != '\\' && rest[stop + 1] != '"'))
                return std::nullopt;
            out.push_back(rest[stop + 1]);
            i = stop + 2;
        }
        return std::nullopt;
    }

    std::optional<Error> parse_value_line(std::string_view line)
    {
        // Values attach to the latest key, so a value needs a key line before it.
        if (m_keys.empty())
            return failure("a value before the first key");
        std::string name;
        auto rest = line;
        // "@" gives the empty name, the same name that a quoted "" gives.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            auto quoted = take_quoted(rest);
            if (!quoted)
                return failure("a value name that is not a closed, quoted text");
            name = std::move(*quoted);
        }
        rest = trim_blanks(rest);
        if (rest.empty() || rest.front() != '=')
            return failure("a value without \"=\"");
        rest = trim_blanks(rest.substr(1));

        auto value = parse_data(rest);
        if (!value)
            return value.error();
        m_keys.back().values.push_back(HiveValue { std::move(name), std::move(*value) });
        return std::nullopt;
    }

    Result<RegistryValue> parse_data(std::string_view rest)
    {
        if (!rest.empty() && rest.front() == '"') {
            auto text = take_quoted(rest);
            // Only blanks may follow the closing quote.
            if (!text || !trim_blanks(rest).empty())
                return failure("a text value that is not a closed, quoted text");
            // Stored as terminated UTF-16LE, the form quotable_text accepts, so a quoted text
            // written by append_value_line reads back to the same bytes.
            return RegistryValue { ValueType::String, terminated_utf16le_bytes_of(*text) };
        }
        if (rest.starts_with("dword:")) {
            // dword:ff gives the bytes ff 00 00 00; as with the writer, the lowest byte comes
            // first.
            auto number = parse_hex_number(rest.substr(6), 8);
            if (!number)
                return failure("a dword that is not 1 to 8 hexadecimal digits");
            RegistryValue value { ValueType::Dword, {} };
            for (int i = 0; i < 4; ++i)
                value.data.push_back(static_cast<std::uint8_t>(*number >> (8 * i)));
            return value;
        }
        ValueType type = ValueType::Binary;
        if (rest.starts_with("hex:")) {
            rest.remove_prefix(4);
        } else if (rest.starts_with("hex(")) {
            // In hex(7):01,02 the digits between "hex(" and "):" set the type, here 7; the bytes
            // start after the colon.
            auto close = rest.find("):");
            auto number = close == std::string_view::npos ? std::nullopt : parse_hex_number(rest.substr(4, close - 4), 8);
            if (!number)
                return failure("a hex(type) prefix that is not hexadecimal");
            type = static_cast<ValueType>(*number);
            rest.remove_prefix(close + 2);
        } else if (rest == "-") {
            return failure("value deletions are not part of a hive file");
        } else {
            return failure("a value of an unknown form");
        }
        return parse_bytes(type, rest);
    }

    Result<RegistryValue> parse_bytes(ValueType type, std::string_view rest)
    {
        RegistryValue value { type, {} };
        // A trailing backslash drops and joins the next line, trimmed, onto this one; a backslash
        // on the last line fails because nothing follows.
        std::string joined(trim_blanks(rest));
        while (!joined.empty() && joined.back() == '\\') {
            joined.pop_back();
            if (at_end())
                return failure("a continued value at the end of the file");
            joined += trim_blanks(next_line());
        }
        std::string_view bytes = joined;
        // "hex:" with no bytes is a value of zero bytes; a trailing comma, as in "01,", leaves an
        // empty item and fails.
        if (bytes.empty())
            return value;
        while (true) {
            auto comma = bytes.find(',');
            auto item = trim_blanks(bytes.substr(0, comma));
            auto number = parse_hex_number(item, 2);
            if (!number)
                return failure("a byte that is not 1 or 2 hexadecimal digits");
            value.data.push_back(static_cast<std::uint8_t>(*number));
            if (comma == std::string_view::npos)
                break;
            bytes.remove_prefix(comma + 1);
        }
        return value;
    }

    Hive m_hive;
    // A view: the text must outlive the parser, as in parse_hive, where the string lives across
    // the call to parse.
    std::string_view m_text;
    std::size_t m_position = 0;
    std::size_t m_line = 0;
    std::vector<HiveKey> m_keys;
};

}

std::string_view hive_root_name(Hive hive)
{
    // Every hive but LocalMachine maps to HKEY_CURRENT_USER.
    return hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string format_hive(Hive hive, std::span<HiveKey const> keys)
{
    std::string out(header);
    out += line_end;
    for (auto const& key : keys) {
        // Each key is preceded by a blank line, all lines end in CRLF, and an empty path writes
        // the bare root.
        out += line_end;
        out += "[";
        out += hive_root_name(hive);
        if (!key.path.empty())
            out += "\\" + key.path;
        out += "]";
        out += line_end;
        for (auto const& value : key.values)
            append_value_line(out, value);
    }
    return out;
}

Result<std::vector<HiveKey>> parse_hive(Hive hive, std::span<std::uint8_t const> bytes)
{
    std::string text;
    // FF FE marks UTF-16LE. The units after it must convert to UTF-8 and back to the same units,
    // which refuses unpaired surrogates.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        if (bytes.size() % 2 != 0)
            return Error { corrupt_hive_code, std::string(hive_root_name(hive)) + ".reg: UTF-16 text with an odd number of bytes" };
        auto units = utf16le_bytes_to_units(bytes.subspan(2));
        text = utf16_to_utf8(units);
        if (utf8_to_utf16(text) != units)
            return Error { corrupt_hive_code, std::string(hive_root_name(hive)) + ".reg: UTF-16 text with unpaired surrogates" };
    } else {
        // Any other bytes must be valid UTF-8 once a leading UTF-8 byte-order mark is dropped.
        text.assign(reinterpret_cast<char const*>(bytes.data()), bytes.size());
        if (text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
        if (!is_valid_utf8(text))
            return Error { corrupt_hive_code, std::string(hive_root_name(hive)) + ".reg: neither UTF-16 with a byte-order mark nor UTF-8" };
    }
    // A zero character is refused in either encoding before parsing starts.
    if (text.find('\0') != std::string::npos)
        return Error { corrupt_hive_code, std::string(hive_root_name(hive)) + ".reg: a zero character in the text" };
    return HiveParser(hive, text).parse();
}

}
