#include "sample_catalogue.h"

#include "platform/linux/reg_file.h"
#include "support/json.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vantrel;
using test_files::ScratchFolder;

namespace {

namespace fs = std::filesystem;

// Every file below the folder by its relative path, with its bytes.
std::map<std::string, std::string> files_below(fs::path const& folder)
{
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.emplace(fs::relative(entry.path(), folder).string(), test_files::read_file(entry.path()));
    }
    return files;
}

// One start's copy of the sample catalogue, as start.sh makes it.
fs::path sample_copy(ScratchFolder const& scratch)
{
    auto copy = scratch / "copy";
    auto made = test_files::run_program({ VANTREL_SAMPLE_CATALOGUE, copy.string(), VANTREL_SAMPLE_PROGRAMS }, test_files::inherited_environment());
    EXPECT_EQ(made.exit_code(), 0);
    return copy;
}

// The key paths of a hive file.
std::set<std::string> hive_keys(fs::path const& file, platform::Hive hive)
{
    auto text = test_files::read_file(file);
    auto keys = platform::parse_hive(hive, std::span(reinterpret_cast<std::uint8_t const*>(text.data()), text.size()));
    EXPECT_TRUE(keys.ok()) << file;
    std::set<std::string> paths;
    if (keys) {
        for (auto const& key : *keys)
            paths.insert(key.path);
    }
    return paths;
}

// Runs an uninstaller as the host would, with this registry folder in its environment.
test_files::Run uninstall(fs::path const& uninstaller, fs::path const& registry)
{
    auto env = test_files::inherited_environment();
    std::erase_if(env, [](std::string const& entry) { return entry.starts_with("VANTREL_REGISTRY_DIR="); });
    env.push_back("VANTREL_REGISTRY_DIR=" + registry.string());
    return test_files::run_program({ uninstaller.string(), "/SILENT" }, env);
}

}

TEST(Samples, TheCommittedCatalogueIsTheGeneratorsOutput)
{
    ScratchFolder made;
    fixture::write_sample_catalogue(made.path());
    auto expected = files_below(made.path());
    auto committed = files_below(VANTREL_SAMPLES);
    // Beside the generator's output: the notes, and the sources of the sample programs.
    std::erase_if(committed, [](auto const& file) {
        return file.first == "README.md" || file.first == "CMakeLists.txt" || file.first.starts_with("programs/");
    });
    ASSERT_FALSE(expected.empty());
    for (auto const& [path, bytes] : expected) {
        SCOPED_TRACE(path);
        auto found = committed.find(path);
        ASSERT_NE(found, committed.end()) << "regenerate samples/ with make_samples (samples/README.md)";
        EXPECT_TRUE(found->second == bytes) << "regenerate samples/ with make_samples (samples/README.md)";
    }
    EXPECT_EQ(committed.size(), expected.size());
}

// The copy made for a start names its own install folders, and the program shows each sample with
// its icon and its programs, each one a program of this system that can be started.
TEST(Samples, TheProgramShowsTheSampleCatalogue)
{
    ScratchFolder scratch;
    auto copy = sample_copy(scratch);
    auto registry = copy / "registry";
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
        // The programs in the answer's order, the main one marked "*".
        std::vector<std::string> launchers;
        bool uninstaller;
    };
    // The hidden system component (Nebula Anti-Cheat Service) is not among them.
    Case const cases[] = {
        { "Aurora Chromium", true, { "*aurora.exe" }, true },
        { "Forge Python SDK", true, { "*forge.exe", "forge-ide.exe" }, true },
        { "Nebula Game Launcher", true, { "*nebula.exe", "crash-reporter.exe" }, true },
        { "Pixel Audio Driver", true, { "*pxaudio.exe" }, false },
        { "Quill PDF Studio", true, { "*quill.exe" }, true },
        { "Readme Viewer", false, {}, false },
        { "Retro Arcade Game", true, { "*arcade.exe" }, true },
        { "Sketchpad", true, { "*sketchpad.exe" }, true },
        { "Tally Calculator", true, { "*tally.exe" }, false },
    };
    ASSERT_EQ(apps.size(), std::size(cases)) << run.output;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        auto const& app = apps[i];
        auto const& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app["name"], c.name);
        EXPECT_EQ(app["icon_data"].is_string(), c.icon);
        EXPECT_EQ(app["can_execute"], !c.launchers.empty());
        EXPECT_EQ(app["uninstall_diagnostic"]["can_uninstall"], c.uninstaller);
        std::vector<std::string> launchers;
        for (auto const& launcher : app["launchers"]) {
            launchers.push_back((launcher["is_main"] == true ? "*" : "") + launcher["name"].get<std::string>());
            auto path = launcher["path"].get<std::string>();
            EXPECT_TRUE((fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none) << path;
            EXPECT_EQ(test_files::read_file(path).substr(0, 4), "\x7f" "ELF") << path;
        }
        EXPECT_EQ(launchers, c.launchers);
        EXPECT_TRUE(fs::is_directory(app["install_location"].get<std::string>()));
    }
}

// Each sample uninstaller takes its own key out of the hive and its install folder off the disk,
// and leaves the other samples and what it left in the profile.
TEST(Samples, EachUninstallerRemovesItsKeyAndItsFolderOnly)
{
    ScratchFolder scratch;
    auto copy = sample_copy(scratch);
    auto registry = copy / "registry";
    auto profile = files_below(copy / "profile");
    auto machine = registry / "HKEY_LOCAL_MACHINE.reg";
    auto user = registry / "HKEY_CURRENT_USER.reg";
    std::string const native_view = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    struct Case {
        char const* uninstaller; // below installs/
        platform::Hive hive;
        std::string key;
    };
    Case const cases[] = {
        { "Nebula Games/unins000.exe", platform::Hive::LocalMachine, native_view + "NebulaGameLauncher" },
        { "Forge Python SDK/Uninstall Forge.exe", platform::Hive::LocalMachine, native_view + "ForgePythonSDK" },
        { "Aurora Chromium/uninstall.exe", platform::Hive::LocalMachine, native_view + "AuroraChromium" },
        { "Retro Arcade/unins000.exe", platform::Hive::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RetroArcadeGame" },
        { "Sketchpad/uninstall.exe", platform::Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sketchpad" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.uninstaller);
        auto before = std::map<platform::Hive, std::set<std::string>> {
            { platform::Hive::LocalMachine, hive_keys(machine, platform::Hive::LocalMachine) },
            { platform::Hive::CurrentUser, hive_keys(user, platform::Hive::CurrentUser) },
        };
        ASSERT_TRUE(before[c.hive].contains(c.key));
        auto folder = (copy / "installs" / c.uninstaller).parent_path();
        auto others = std::set<fs::path>(fs::directory_iterator(copy / "installs"), fs::directory_iterator());
        others.erase(folder);

        auto run = uninstall(copy / "installs" / c.uninstaller, registry);
        EXPECT_EQ(run.exit_code(), 0);
        EXPECT_FALSE(fs::exists(folder));
        before[c.hive].erase(c.key);
        EXPECT_EQ(hive_keys(machine, platform::Hive::LocalMachine), before[platform::Hive::LocalMachine]);
        EXPECT_EQ(hive_keys(user, platform::Hive::CurrentUser), before[platform::Hive::CurrentUser]);
        for (auto const& other : others)
            EXPECT_TRUE(fs::is_directory(other)) << other;
        EXPECT_EQ(files_below(copy / "profile"), profile);
    }
}

// An uninstaller changes nothing when a hive cannot be read, or when no key names its folder (the
// program started where the build made it, say).
TEST(Samples, AnUninstallerThatCannotTellWhatToRemoveChangesNothing)
{
    ScratchFolder scratch;
    auto copy = sample_copy(scratch);
    auto registry = copy / "registry";
    auto sketchpad = copy / "installs" / "Sketchpad";
    test_files::write_file(registry / "HKEY_LOCAL_MACHINE.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\n");
    auto hives = files_below(registry);
    auto installed = files_below(sketchpad);
    EXPECT_NE(uninstall(sketchpad / "uninstall.exe", registry).exit_code(), 0);
    EXPECT_EQ(files_below(registry), hives);
    EXPECT_EQ(files_below(sketchpad), installed);

    auto elsewhere = scratch / "elsewhere";
    fs::create_directories(elsewhere);
    fs::copy_file(fs::path(VANTREL_SAMPLE_PROGRAMS) / "sample-uninstaller", elsewhere / "unins000.exe");
    fs::remove(registry / "HKEY_LOCAL_MACHINE.reg");
    hives = files_below(registry);
    EXPECT_NE(uninstall(elsewhere / "unins000.exe", registry).exit_code(), 0);
    EXPECT_TRUE(fs::exists(elsewhere / "unins000.exe"));
    EXPECT_EQ(files_below(registry), hives);
}
