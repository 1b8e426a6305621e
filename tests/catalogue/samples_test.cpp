#include "sample_catalogue.h"

#include "support/json.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <map>

using namespace vantrel;
using test_files::ScratchFolder;

namespace {

// Every file below the folder by its relative path, with its bytes.
std::map<std::string, std::string> files_below(std::filesystem::path const& folder)
{
    std::map<std::string, std::string> files;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.emplace(std::filesystem::relative(entry.path(), folder).string(), test_files::read_file(entry.path()));
    }
    return files;
}

}

TEST(Samples, TheCommittedCatalogueIsTheGeneratorsOutput)
{
    ScratchFolder made;
    fixture::write_sample_catalogue(made.path());
    auto expected = files_below(made.path());
    auto committed = files_below(VANTREL_SAMPLES);
    committed.erase("README.md");
    ASSERT_FALSE(expected.empty());
    for (auto const& [path, bytes] : expected) {
        SCOPED_TRACE(path);
        auto found = committed.find(path);
        ASSERT_NE(found, committed.end()) << "regenerate samples/ with make_samples (samples/README.md)";
        EXPECT_TRUE(found->second == bytes) << "regenerate samples/ with make_samples (samples/README.md)";
    }
    EXPECT_EQ(committed.size(), expected.size());
}

// The hive files written for a run name the sample folders of this checkout, and the program shows
// each sample with its icon and its programs.
TEST(Samples, TheProgramShowsTheSampleCatalogue)
{
    ScratchFolder scratch;
    auto registry = scratch / "registry";
    ASSERT_EQ(test_files::run_program({ VANTREL_SAMPLE_REGISTRY, registry.string() }, test_files::inherited_environment()).exit_code(), 0);
    for (auto const& [name, text] : files_below(registry))
        EXPECT_EQ(text.find(fixture::samples_folder_placeholder), std::string::npos) << name;

    auto run = test_files::run_program({ VANTREL_INVOKE, "get_installed_apps" },
        { "HOME=" + scratch.path().string(), "XDG_DATA_HOME=" + (scratch / "data").string(),
            "XDG_CONFIG_HOME=" + (scratch / "config").string(), "VANTREL_REGISTRY_DIR=" + registry.string() });
    ASSERT_EQ(run.exit_code(), 0);
    auto apps = Json::parse(run.output);

    struct Case {
        char const* name;
        bool icon;
        // The programs in the answer's order, the main one marked "*", a console one "!".
        std::vector<std::string> launchers;
    };
    Case const cases[] = {
        { "Aurora Chromium", true, { "*aurora.exe" } },
        { "Forge Python SDK", true, { "*forge-ide.exe", "!forge.exe" } },
        { "Nebula Game Launcher", true, { "*nebula.exe", "!crash-reporter.exe" } },
        { "Pixel Audio Driver", true, { "*pxaudio.exe" } },
        { "Quill PDF Studio", true, { "*quill.exe" } },
        { "Readme Viewer", false, {} },
        { "Retro Arcade Game", true, { "*arcade.exe" } },
        { "Sketchpad", true, { "*sketchpad.exe" } },
        { "Tally Calculator", true, { "*tally.exe" } },
    };
    ASSERT_EQ(apps.size(), std::size(cases)) << run.output;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        auto const& app = apps[i];
        auto const& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app["name"], c.name);
        EXPECT_EQ(app["icon_data"].is_string(), c.icon);
        EXPECT_EQ(app["can_execute"], !c.launchers.empty());
        std::vector<std::string> launchers;
        for (auto const& launcher : app["launchers"])
            launchers.push_back((launcher["is_main"] == true ? "*" : launcher["is_cli"] == true ? "!" : "") + launcher["name"].get<std::string>());
        EXPECT_EQ(launchers, c.launchers);
        EXPECT_TRUE(std::filesystem::is_directory(app["install_location"].get<std::string>()));
    }
}
