// The whole answer of get_installed_apps for the benchmark's machine, byte for byte, against the
// answer kept in golden/scan_answer.json (the fixture's folder written as {root}). Any change to what
// the scan finds or how the answer is written shows here. After a deliberate change of the answer,
// rewrite the file with VANTREL_UPDATE_GOLDEN=1 and review its diff.
#include "catalogue/registry_scan.h"
#include "platform/linux/registry_store.h"

#include "catalogue_fixtures.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vantrel;

namespace {

std::string const golden_path = std::string(VANTREL_CATALOGUE_TESTS) + "/golden/scan_answer.json";

std::string with_root_marked(std::string text, std::string const& root)
{
    for (auto at = text.find(root); at != std::string::npos; at = text.find(root, at))
        text.replace(at, root.size(), "{root}");
    return text;
}

}

TEST(ScanAnswer, SameAsGolden)
{
    fixture::TempFolder dir;
    auto found = fixture::write_scan_fixture(dir.str(), 2 * fixture::scan_fixture_forms);
    ASSERT_TRUE(found.has_value());
    platform::RegistryStore store(dir / "registry");
    auto apps = get_installed_apps(store, [](auto, auto, auto) { });
    ASSERT_EQ(static_cast<int>(apps.size()), *found);

    std::string answer = with_root_marked(fixture::installed_apps_json_text(apps), dir.str());
    if (char const* update = std::getenv("VANTREL_UPDATE_GOLDEN"); update && std::string_view(update) == "1") {
        fixture::write_text(golden_path, answer + "\n");
        GTEST_SKIP() << "rewrote " << golden_path;
    }
    std::string golden = fixture::read_text(golden_path);
    ASSERT_FALSE(golden.empty()) << "no answer kept at " << golden_path;
    golden.pop_back();
    EXPECT_TRUE(answer == golden) << "the answer differs from " << golden_path << " from byte "
                                  << std::distance(answer.begin(), std::mismatch(answer.begin(), answer.end(), golden.begin(), golden.end()).first);
}
