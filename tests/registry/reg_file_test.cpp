/*
 * Tests parse_hive and format_hive, which read and write the registry editor's export text for one
 * hive. parse_hive accepts UTF-8, or UTF-16 little-endian text with a byte order mark. It returns
 * keys in file order, with paths relative to the hive root, or fails the whole file with a message
 * naming the line or the form at fault. format_hive writes CRLF lines after the version header.
 * RandomHive builds keys for a write-then-read round trip over fixed seeds, and for damaged copies
 * of the written text. Any damaged copy that reads without error must write and read back to the
 * same keys.
 */
#include "platform/linux/reg_file.h"
#include "platform/registry_value.h"

#include <gtest/gtest.h>

#include <random>

using namespace vantrel;
using namespace vantrel::platform;

namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    // A byte-for-byte copy of the text, with no encoding applied.
    return { text.begin(), text.end() };
}

std::vector<std::uint8_t> utf16le_file(std::u16string_view text)
{
    // Starts with the byte order mark FF FE, then writes each 16-bit unit low byte first; for
    // example, 0x0041 becomes 41 00.
    std::vector<std::uint8_t> out { 0xFF, 0xFE };
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

void expect_same_keys(std::vector<HiveKey> const& actual, std::vector<HiveKey> const& expected)
{
    // Asserting the counts first stops the loops from indexing past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("key " + expected[k].path);
        EXPECT_EQ(actual[k].path, expected[k].path);
        ASSERT_EQ(actual[k].values.size(), expected[k].values.size());
        for (std::size_t v = 0; v < expected[k].values.size(); ++v) {
            SCOPED_TRACE("value " + expected[k].values[v].name);
            EXPECT_EQ(actual[k].values[v].name, expected[k].values[v].name);
            // Types are compared as unsigned numbers, so a type outside the named enumerators
            // still compares and prints.
            EXPECT_EQ(static_cast<unsigned>(actual[k].values[v].value.type), static_cast<unsigned>(expected[k].values[v].value.type));
            EXPECT_EQ(actual[k].values[v].value.data, expected[k].values[v].value.data);
        }
    }
}

TEST(HiveFile, ReadsEveryValueForm)
{
    // Lines starting with ";" and blank lines are skipped. A trailing backslash continues a hex
    // list on the next, indented line. The final key names the root alone, in lower case, and
    // reads as the empty path.
    auto text = "Windows Registry Editor Version 5.00\r\n"
                "\r\n"
                "; exported\r\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\App]\r\n"
                "@=\"default\"\r\n"
                "\"Quoted \\\"name\\\"\"=\"C:\\\\Program Files\\\\App\"\r\n"
                "\"Count\"=dword:0000002a\r\n"
                "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                "\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"
                "\"Be\"=hex(5):00,00,00,01\r\n"
                "\"Blob\"=hex:de,ad,\\\r\n"
                "  be,ef\r\n"
                "\"Nothing\"=hex(0):\r\n"
                "\r\n"
                "[hkey_local_machine]\r\n";
    auto keys = parse_hive(Hive::LocalMachine, bytes_of(text));
    ASSERT_TRUE(keys) << keys.error().message;
    // The hex(n) forms keep their bytes under type n. For hex(b), the bytes read little-endian, so
    // the last byte, 80, is the most significant and gives 0x8000000000000001. hex(5) stays raw
    // bytes of the big-endian type, and hex(0) with no bytes is an empty value of type None.
    expect_same_keys(*keys,
        {
            { "SOFTWARE\\App",
                {
                    { "", string_value("default") },
                    { "Quoted \"name\"", string_value("C:\\Program Files\\App") },
                    { "Count", dword_value(42) },
                    { "Path", string_value("%A%", ValueType::ExpandString) },
                    { "List", multi_string_value({ "a", "b" }) },
                    { "Big", qword_value(0x8000000000000001ull) },
                    { "Be", binary_value({ 0, 0, 0, 1 }, ValueType::DwordBigEndian) },
                    { "Blob", binary_value({ 0xde, 0xad, 0xbe, 0xef }) },
                    { "Nothing", binary_value({}, ValueType::None) },
                } },
            { "", {} },
        });
}

TEST(HiveFile, ReadsUtf16WithByteOrderMarkLikeUtf8)
{
    // The text holds a character outside the 16-bit range, so a surrogate pair must be joined when
    // reading.
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Caf\u00e9]\r\n\"Name\"=\"\u00c5 \U0001F600\"\r\n";
    auto keys = parse_hive(Hive::CurrentUser, utf16le_file(text));
    ASSERT_TRUE(keys) << keys.error().message;
    expect_same_keys(*keys, { { "Software\\Caf\u00e9", { { "Name", string_value("\u00c5 \U0001F600") } } } });
}

TEST(HiveFile, EmptyFileIsAnEmptyHive)
{
    // Neither an empty file nor a file of blank lines needs the header.
    for (std::string_view text : { "", "\r\n\n" }) {
        auto keys = parse_hive(Hive::CurrentUser, bytes_of(text));
        ASSERT_TRUE(keys);
        EXPECT_TRUE(keys->empty());
    }
}

TEST(HiveFile, RefusesWhatTheFormatDoesNotAllow)
{
    std::string const head = "Windows Registry Editor Version 5.00\n\n";
    struct Case {
        char const* what;
        std::string text;
        char const* message_part;
    };
    // The prefix case shows that a root which merely begins with HKEY_CURRENT_USER is outside the
    // hive. The zero-byte text is 23 bytes long: the 21 characters of the key line, then the zero,
    // then the newline.
    Case const cases[] = {
        { "old header", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n", "line 1: the first line" },
        { "value before key", head + "\"a\"=\"b\"\n", "line 3: a value before the first key" },
        { "other hive", head + "[HKEY_LOCAL_MACHINE\\A]\n", "a key outside HKEY_CURRENT_USER" },
        { "prefix of root", head + "[HKEY_CURRENT_USERS\\A]\n", "a key outside" },
        { "unclosed key", head + "[HKEY_CURRENT_USER\\A\n", "closing bracket" },
        { "key deletion", head + "[-HKEY_CURRENT_USER\\A]\n", "deletions" },
        { "value deletion", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=-\n", "deletions" },
        { "unclosed name", head + "[HKEY_CURRENT_USER\\A]\n\"a=\"b\"\n", "line 4" },
        { "unknown escape", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"C:\\temp\"\n", "quoted text" },
        { "text after string", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\" x\n", "quoted text" },
        { "long dword", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:000000001\n", "dword" },
        { "empty dword", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:\n", "dword" },
        { "bad byte", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:0g\n", "byte" },
        { "long byte", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:100\n", "byte" },
        { "trailing comma", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\n", "byte" },
        { "bad type", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex(z):01\n", "hex(type)" },
        { "continued at end", head + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n", "end of the file" },
        { "stray line", head + "[HKEY_CURRENT_USER\\A]\nhello\n", "neither a key nor a value" },
        { "no equals", head + "[HKEY_CURRENT_USER\\A]\n\"a\" \"b\"\n", "without \"=\"" },
        { "invalid utf-8", head + "[HKEY_CURRENT_USER\\A\xff]\n", "neither UTF-16" },
        { "zero byte", head + std::string("[HKEY_CURRENT_USER\\A]\0\n", 23), "zero character" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto keys = parse_hive(Hive::CurrentUser, bytes_of(c.text));
        ASSERT_FALSE(keys);
        EXPECT_NE(keys.error().message.find(c.message_part), std::string::npos) << keys.error().message;
    }
    auto odd = utf16le_file(u"Windows Registry Editor Version 5.00\r\n");
    // A byte left over after the UTF-16 text makes the byte count odd, and the file is refused.
    odd.push_back(0x41);
    EXPECT_FALSE(parse_hive(Hive::CurrentUser, odd));
    // A high surrogate with no low surrogate after it cannot be read as text, and the file is
    // refused.
    EXPECT_FALSE(parse_hive(Hive::CurrentUser, utf16le_file(u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\\xD800]\r\n")));
}

TEST(HiveFile, WritesExportForms)
{
    std::vector<HiveKey> keys {
        { "Software\\App",
            {
                { "", string_value("x") },
                { "Say \"hi\"", string_value("a\\b") },
                { "Flag", dword_value(1) },
                { "Raw", binary_value({ 1, 0xab }) },
                { "NoZero", binary_value({ 0x41, 0 }, ValueType::String) },
            } },
    };
    // The default value is written as @, quotes and backslashes are escaped, and a dword is
    // written as eight hex digits. NoZero's two bytes form one unit with no zero unit after it, so
    // the expected text keeps its bytes in hex(1) form.
    EXPECT_EQ(format_hive(Hive::CurrentUser, keys),
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\App]\r\n"
        "@=\"x\"\r\n"
        "\"Say \\\"hi\\\"\"=\"a\\\\b\"\r\n"
        "\"Flag\"=dword:00000001\r\n"
        "\"Raw\"=hex:01,ab\r\n"
        "\"NoZero\"=hex(1):41,00\r\n");
}

// Random keys and values, including texts the quoted form cannot carry: write, then read back.
class RandomHive {
public:
    explicit RandomHive(unsigned seed) : m_random(seed) { }

    std::vector<HiveKey> keys()
    {
        // Zero to six keys; an empty list is also tried.
        std::vector<HiveKey> out(pick(0, 6));
        for (auto& key : out) {
            int depth = pick(0, 3);
            for (int i = 0; i < depth; ++i)
                key.path += (i ? "\\" : "") + name(1, u8_pool(u8"aZ09 ]-[=@\"é中😀"));
            int values = pick(0, 6);
            for (int i = 0; i < values; ++i)
                key.values.push_back({ pick(0, 4) ? name(0, u8_pool(u8"aZ \\\"=@]é😀")) : "", value() });
        }
        return out;
    }

private:
    static std::string_view u8_pool(char8_t const* text) { return reinterpret_cast<char const*>(text); }

    // A uniform draw with both ends included.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Names from whole characters of the pool.
    std::string name(int min_length, std::string_view pool)
    {
        std::vector<std::string> characters;
        // Splits the pool into whole UTF-8 characters by their lead byte: at least F0 means four
        // bytes, at least E0 three, at least C0 two, otherwise one. A name therefore never cuts a
        // character.
        for (std::size_t i = 0; i < pool.size();) {
            std::size_t length = 1;
            auto lead = static_cast<unsigned char>(pool[i]);
            if (lead >= 0xF0)
                length = 4;
            else if (lead >= 0xE0)
                length = 3;
            else if (lead >= 0xC0)
                length = 2;
            characters.emplace_back(pool.substr(i, length));
            i += length;
        }
        std::string out;
        int length = pick(min_length, 8);
        for (int i = 0; i < length; ++i)
            out += characters[static_cast<std::size_t>(pick(0, static_cast<int>(characters.size()) - 1))];
        return out;
    }

    std::u16string units()
    {
        // The pool includes zero, single surrogate halves, a matched pair and the byte-order-mark
        // unit. The quoted form cannot carry these, so the writer must keep them in a form that
        // reads back exactly.
        static constexpr char16_t pool[] = { u'a', u' ', u'"', u'\\', u'\r', u'\n', 0, 0xD800, 0xDC00, 0xD83D, 0xDE00, 0xFFFD, 0x4E2D, 0xFEFF };
        std::u16string out;
        int length = pick(0, 10);
        for (int i = 0; i < length; ++i)
            out.push_back(pool[pick(0, std::size(pool) - 1)]);
        return out;
    }

    std::vector<std::uint8_t> bytes(int max)
    {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(pick(0, max)));
        for (auto& b : out)
            b = static_cast<std::uint8_t>(pick(0, 255));
        return out;
    }

    RegistryValue value()
    {
        switch (pick(0, 9)) {
        case 0:
            return string_value(name(0, u8_pool(u8"ab \"\\é😀")));
        case 1: {
            auto text = units();
            // Half of these texts get a closing zero unit and half do not.
            if (pick(0, 1))
                text.push_back(0);
            // Builds the String or ExpandString bytes directly, low byte first, without going
            // through string_value.
            RegistryValue value { pick(0, 1) ? ValueType::String : ValueType::ExpandString, {} };
            for (char16_t unit : text) {
                value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
                value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
            }
            return value;
        }
        case 2: {
            std::vector<std::string> texts(static_cast<std::size_t>(pick(0, 3)));
            for (auto& text : texts)
                text = name(0, u8_pool(u8"ab é"));
            return multi_string_value(texts);
        }
        case 3:
            return dword_value(static_cast<std::uint32_t>(m_random()));
        case 4:
            // Two 32-bit draws, the first one shifted into the high half.
            return qword_value(static_cast<std::uint64_t>(m_random()) << 32 | m_random());
        case 5:
            return binary_value(bytes(120));
        case 6:
            // A Dword-typed value of zero to three bytes, never the four a dword holds.
            return binary_value(bytes(3), ValueType::Dword);
        case 7:
            return binary_value(bytes(4), ValueType::DwordBigEndian);
        case 8:
            return binary_value(bytes(2), ValueType::None);
        default:
            // Any type number up to 0x7fffffff, with up to nine bytes.
            return binary_value(bytes(9), static_cast<ValueType>(pick(0, 0x7fffffff)));
        }
    }

    std::mt19937 m_random;
};

TEST(HiveFile, WhatIsWrittenReadsBackTheSame)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto keys = RandomHive(seed).keys();
        // Odd seeds use the current-user root and even seeds the local-machine root, so both are
        // written and read.
        auto hive = seed % 2 ? Hive::CurrentUser : Hive::LocalMachine;
        auto text = format_hive(hive, keys);
        auto read = parse_hive(hive, bytes_of(text));
        ASSERT_TRUE(read) << read.error().message << "\n" << text;
        expect_same_keys(*read, keys);
    }
}

// Damaged files: each either fails as a whole or reads as keys that write and read back the same.
TEST(HiveFile, DamagedFilesFailWholeOrReadConsistently)
{
    // A fixed seed makes the same damage happen on every run.
    std::mt19937 random(11);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        auto text = format_hive(Hive::CurrentUser, RandomHive(seed).keys());
        for (int damage = 0; damage < 8; ++damage) {
            // Each damage starts from a fresh copy of the written text, so only one change is
            // tried at a time.
            auto damaged = text;
            // Empty text has no position to pick, so position 0 is used.
            auto where = damaged.empty() ? 0 : random() % damaged.size();
            switch (random() % 3) {
            case 0:
                // The table has thirteen visible characters; index 13 is the string's terminating
                // zero, so a zero byte can also be inserted.
                damaged.insert(where, 1, "\\\"[],=@:\r\n(x0"[random() % 14]);
                break;
            case 1:
                if (!damaged.empty())
                    damaged.erase(where, 1 + random() % 3);
                break;
            default:
                if (!damaged.empty())
                    damaged[where] = static_cast<char>(random());
            }
            auto read = parse_hive(Hive::CurrentUser, bytes_of(damaged));
            // Refusing the damaged file is an accepted outcome; only a file that reads must stay
            // consistent.
            if (!read)
                continue;
            SCOPED_TRACE(damaged);
            // Writing what was read must give text that reads again without error, to the same
            // keys.
            auto again = parse_hive(Hive::CurrentUser, bytes_of(format_hive(Hive::CurrentUser, *read)));
            ASSERT_TRUE(again) << again.error().message;
            expect_same_keys(*again, *read);
        }
    }
}

}
