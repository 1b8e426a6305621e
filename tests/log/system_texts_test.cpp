/*
 * Checks the system description texts built from a set of SystemSources. The operating system line
 * comes from the registry's version key or, without that key, from the reported release. The
 * processor, memory and user lines come from environment values and a memory status, and
 * get_system_diagnostics gathers all four into one JSON object. Each test fills a fresh Machine,
 * whose scratch folder backs the registry and whose other fields answer the source callbacks, then
 * compares the returned text exactly.
 */
#include "log/system_texts.h"
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <map>

using namespace vantrel;
using namespace vantrel::platform;
using vantrel::test_files::ScratchFolder;

namespace {

// The one registry key the operating system line is read from; each case writes its values here
// under LocalMachine.
constexpr char const* version_key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// One fake machine per case: the registry is backed by files in the scratch folder, and an empty
// optional field stands for a source with nothing to report.
struct Machine {
    ScratchFolder scratch;
    // Declared after scratch because members are built in declaration order, so the folder exists
    // when the store is given its path.
    RegistryStore registry { scratch.path() };
    std::optional<OsVersion> release;
    // std::less<> makes the map transparent, so the find below can look up a string_view without
    // building a std::string.
    std::map<std::string, std::string, std::less<>> environment;
    std::optional<MemoryStatus> memory;

    // The callbacks capture this and read the fields when called, not when built, so the Machine
    // must outlive the returned sources and later changes to its fields are seen.
    SystemSources sources()
    {
        return SystemSources {
            &registry,
            [this] { return release; },
            [this](std::string_view name) -> std::optional<std::string> {
                // A name missing from the map is reported as unset, which the processor and user
                // texts show as Unknown.
                auto found = environment.find(name);
                return found == environment.end() ? std::nullopt : std::optional(found->second);
            },
            [this] { return memory; },
        };
    }

    // Writes the hive file with the version key holding exactly the given values; an empty list
    // still creates the key, which is why the key-without-values case is not the Unknown Version
    // text.
    void version_values(std::vector<HiveValue> values)
    {
        std::vector<HiveKey> keys { { version_key, std::move(values) } };
        // ASSERT_TRUE in a void helper returns only from the helper, so a failed write is reported
        // but the calling test goes on.
        ASSERT_TRUE(write_hive_file(scratch.path(), Hive::LocalMachine, keys));
    }
};

TEST(SystemTexts, OperatingSystemFromTheVersionKey)
{
    // With the key present the line is ProductName (Build CurrentBuild, Version DisplayVersion); a
    // missing value leaves its place empty, a DWORD build counts as missing, and an expandable
    // string is not expanded.
    struct Case {
        char const* what;
        std::vector<HiveValue> values;
        std::string text;
    };
    // The multi string case gives its expected text an explicit length of 26 to keep the inner
    // zero: 13 characters before it, the zero, then 12 after; the literal is split so the zero and
    // the 2 are not read as one escape.
    Case const cases[] = {
        { "all three",
            { { "ProductName", string_value("Windows 11 Pro") }, { "CurrentBuild", string_value("22631") }, { "DisplayVersion", string_value("23H2") } },
            "Windows 11 Pro (Build 22631, Version 23H2)" },
        { "no display version", { { "ProductName", string_value("Windows 10 Pro") }, { "CurrentBuild", string_value("19041") } },
            "Windows 10 Pro (Build 19041, Version )" },
        { "numeric build", { { "ProductName", string_value("W") }, { "CurrentBuild", dword_value(22631) }, { "DisplayVersion", string_value("23H2") } },
            "W (Build , Version 23H2)" },
        { "expandable unexpanded, inner zeros of a multi string kept",
            { { "ProductName", string_value("%OS%", ValueType::ExpandString) }, { "CurrentBuild", multi_string_value({ "1", "2" }) } },
            std::string("%OS% (Build 1\0" "2, Version )", 26) },
        { "extra zeros and an unpaired surrogate",
            { { "ProductName", binary_value({ 'W', 0, 0, 0xD8, 0, 0, 0, 0 }, ValueType::String) } }, "W\xEF\xBF\xBD (Build , Version )" },
        { "key without values", {}, " (Build , Version )" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine;
        // A release that would show if it were used: with the version key present only the
        // registry values count.
        machine.release = OsVersion { "never", "used", "here" };
        machine.version_values(c.values);
        EXPECT_EQ(get_os_info(machine.sources()), c.text);
    }
}

TEST(SystemTexts, OperatingSystemWithoutTheKey)
{
    Machine machine;
    // Without the key and without a release the line falls back to a fixed text.
    EXPECT_EQ(get_os_info(machine.sources()), "Windows (Unknown Version)");
    // A release fills the same pattern as the registry values: name, then build, then version.
    machine.release = OsVersion { "Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64", "12" };
    EXPECT_EQ(get_os_info(machine.sources()), "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64, Version 12)");
}

TEST(SystemTexts, ProcessorMemoryAndUser)
{
    struct Case {
        char const* what;
        std::map<std::string, std::string, std::less<>> environment;
        std::optional<MemoryStatus> memory;
        char const* cpu;
        char const* ram;
        char const* user;
    };
    // Memory is shown in units of 2^30 bytes with two decimals: 17,102,352,384 / 1,073,741,824 is
    // 15.928, shown as 15.93, and 8,458,162,176 gives 7.877, shown as 7.88.
    Case const cases[] = {
        { "everything set",
            { { "NUMBER_OF_PROCESSORS", "16" }, { "PROCESSOR_IDENTIFIER", "Intel64 Family 6 Model 154" }, { "USERNAME", "ada" }, { "COMPUTERNAME", "DESK" } },
            MemoryStatus { 17'102'352'384, 8'458'162'176 }, "x86_64 Architecture, 16 Cores, Desc: Intel64 Family 6 Model 154",
            "Total: 15.93 GB, Available: 7.88 GB", "User: ada, Computer: DESK" },
        { "nothing set", {}, std::nullopt, "x86_64 Architecture, Unknown Cores, Desc: Unknown", "Unknown", "User: Unknown, Computer: Unknown" },
        { "values as they are, invalid UTF-8 unknown",
            { { "NUMBER_OF_PROCESSORS", " 4 " }, { "PROCESSOR_IDENTIFIER", "" }, { "USERNAME", "b\xff" }, { "COMPUTERNAME", "\xc3\xa9" } },
            MemoryStatus { 1ull << 30, 0 }, "x86_64 Architecture,  4  Cores, Desc: ", "Total: 1.00 GB, Available: 0.00 GB", "User: Unknown, Computer: \xc3\xa9" },
        { "two decimals, rounded", {}, MemoryStatus { 1'073'741'824ull * 3 / 2 + 5'368'709, 1'073'741'824ull / 1000 * 4 }, "x86_64 Architecture, Unknown Cores, Desc: Unknown",
            "Total: 1.50 GB, Available: 0.00 GB", "User: Unknown, Computer: Unknown" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine;
        machine.environment = c.environment;
        machine.memory = c.memory;
        // One set of sources serves all three calls, built after the fields are set.
        auto sources = machine.sources();
        // Environment values are used as they are: the spaces around the processor count stay, and
        // an empty identifier gives an empty Desc rather than Unknown.
        EXPECT_EQ(get_cpu_info(sources), c.cpu);
        // In the rounding case the total is 1.5 × 2^30 plus 5,368,709 bytes, just under 1.505
        // because 0.005 × 2^30 is 5,368,709.12, so it shows as 1.50; the available 4,294,964 bytes
        // are about 0.004 and show as 0.00.
        EXPECT_EQ(get_ram_info(sources), c.ram);
        // A user value that is not valid UTF-8 is shown as Unknown, like an unset one, while valid
        // multi-byte text passes unchanged.
        EXPECT_EQ(get_user_info(sources), c.user);
    }
}

TEST(SystemTexts, DiagnosticsAnswerCamelCaseKeysInOrder)
{
    Machine machine;
    // A quote in a value taken from the environment checks that the dump escapes it.
    machine.environment = { { "USERNAME", "u\"" } };
    // The keys come in the order osInfo, cpuInfo, ramInfo, userInfo, and each holds the same text
    // the single getters return.
    EXPECT_EQ(dump_compact(to_json(get_system_diagnostics(machine.sources()))),
        R"j({"osInfo":"Windows (Unknown Version)","cpuInfo":"x86_64 Architecture, Unknown Cores, Desc: Unknown","ramInfo":"Unknown","userInfo":"User: u\", Computer: Unknown"})j");
}

}
