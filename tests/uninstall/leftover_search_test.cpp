/*
 * Tests find_leftover_folders against a PrivateProfile, whose environment points every search root
 * into a scratch folder. Each test builds a tree of folders, files and links and then compares the
 * returned paths. The expectations cover which entries count: folders one level below a root,
 * named after the application, not links. They also cover how a publisher name opens one more
 * level, how roots are taken from environment variables or their fallbacks, and that names that
 * are not UTF-8 are left out. Where the order is not part of the expectation, both sides are
 * sorted before comparing.
 */
#include "uninstall/leftover_search.h"

#include "private_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace vantrel;
using test_files::PrivateProfile;
namespace fs = std::filesystem;

namespace {

// Takes the vector by value and returns it sorted, so results whose order is not specified can be
// compared.
std::vector<std::string> sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Creates each path with any missing parents, so "Other/Mira" also makes "Other".
void folders(std::initializer_list<fs::path> paths)
{
    for (auto const& path : paths)
        fs::create_directories(path);
}

}

TEST(LeftoverSearch, FoldersNamedAfterTheApplicationOneLevelBelowEachRootInRootOrder)
{
    PrivateProfile p;
    folders({ p.local() / "MIRA", p.roaming() / "mira-data", p.documents() / "Mira Projects", p.local() / "miramax",
        p.local() / "Other/Mira", p.outside() / "mira" });
    test_files::write_file(p.roaming() / "mira", "a file, not a folder");
    fs::create_directory_symlink(p.outside() / "mira", p.local() / "mira-link");

    // "miramax" fails the bounded match. "Other/Mira" is two levels down. roaming/mira is a file.
    // "mira-link" is a link to a folder beside the roots. That leaves three, compared unsorted, in
    // LOCALAPPDATA, APPDATA, Documents order.
    EXPECT_EQ(find_leftover_folders("Mira", std::nullopt),
        (std::vector<std::string> { p.local() / "MIRA", p.roaming() / "mira-data", p.documents() / "Mira Projects" }));
}

TEST(LeftoverSearch, PublisherFolders)
{
    PrivateProfile p;
    folders({ p.local() / "Acme/Mira", p.local() / "Acme/mira-cache", p.local() / "Acme/Tools", p.local() / "Acme/Tools/Mira",
        p.roaming() / "ACME/Other", p.documents() / "Mira Acme/Mira", p.outside() / "mira" });
    fs::create_directory_symlink(p.outside() / "mira", p.local() / "Acme/mira-link");

    struct Case {
        char const* what;
        std::optional<std::string> publisher;
        std::vector<std::string> found;
    };
    // "Acme Corporation" cleans to "acme", so "Acme" and "ACME" are entered. "Acme/Tools" does not
    // match, and its own Mira is one level too deep. The link inside Acme is not followed. "Mira
    // Acme" comes back as an application match, while its inner Mira does not.
    Case const cases[] = {
        { "subfolders of a publisher folder that match the application; the publisher folder never", "Acme Corporation",
            { p.local() / "Acme/Mira", p.local() / "Acme/mira-cache", p.documents() / "Mira Acme" } },
        { "without a publisher no folder is entered", std::nullopt, { p.documents() / "Mira Acme" } },
        { "an empty publisher matches no folder", "", { p.documents() / "Mira Acme" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted(find_leftover_folders("Mira", c.publisher)), sorted(c.found));
    }
}

TEST(LeftoverSearch, Roots)
{
    // unset lists variables to remove. In set, a value starting with '@' means a path below the
    // scratch folder. found lists the expected results relative to the scratch folder, in order.
    struct Case {
        char const* what;
        std::vector<std::string> unset;
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<std::string> found; // below the scratch folder
    };
    // The rows show the fallbacks: LOCALAPPDATA to XDG_DATA_HOME, APPDATA to XDG_CONFIG_HOME, and
    // USERPROFILE/Documents to HOME/Documents. A relative value is treated like an unset one.
    Case const cases[] = {
        { "each variable names its root", {}, {}, { "local/Mira", "roaming/Mira", "profile/Documents/Mira" } },
        { "unset: the folders of this system stand in", { "LOCALAPPDATA", "APPDATA", "USERPROFILE" }, {},
            { "xdg-data/Mira", "xdg-config/Mira", "home/Documents/Mira" } },
        { "a relative value counts as unset", {}, { { "LOCALAPPDATA", "local" } }, { "xdg-data/Mira", "roaming/Mira", "profile/Documents/Mira" } },
        { "no variable and no folder to fall back to", { "LOCALAPPDATA", "APPDATA", "USERPROFILE", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME" }, {}, {} },
        { "without USERPROFILE or HOME the others are still searched", { "USERPROFILE", "HOME" }, {}, { "local/Mira", "roaming/Mira" } },
        { "two roots that are one folder list every match twice", {}, { { "APPDATA", "@local" } }, { "local/Mira", "local/Mira", "profile/Documents/Mira" } },
        { "a root that is a link is followed", {}, { { "APPDATA", "@roaming-link" } }, { "local/Mira", "roaming-link/Mira", "profile/Documents/Mira" } },
        { "a root that is missing is skipped", {}, { { "APPDATA", "@nowhere" } }, { "local/Mira", "profile/Documents/Mira" } },
        { "a root whose path is not UTF-8 is left out", {}, { { "APPDATA", "@roaming\xff" } }, { "local/Mira", "profile/Documents/Mira" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateProfile p;
        // Every candidate root, including one under a name that is not UTF-8, holds a Mira folder,
        // so the cases differ only in which roots the environment selects.
        for (auto const* root : { "local", "roaming", "profile/Documents", "xdg-data", "xdg-config", "home/Documents", "roaming\xff" })
            fs::create_directories(p.scratch() / root / "Mira");
        // Used by the "@roaming-link" row, where the result keeps the link's path rather than the
        // path it points to.
        fs::create_directory_symlink(p.roaming(), p.scratch() / "roaming-link");
        for (auto const& name : c.unset)
            p.unset(name);
        for (auto const& [name, value] : c.set)
            p.set(name, value.starts_with('@') ? (p.scratch() / value.substr(1)).string() : value);
        std::vector<std::string> expected;
        for (auto const& below : c.found)
            expected.push_back(p.scratch() / below);
        // Compared without sorting, so root order and repeated matches are part of each
        // expectation.
        EXPECT_EQ(find_leftover_folders("Mira", std::nullopt), expected);
    }
}

// Such a name, read as text, names another folder or none: deleting the path offered would leave
// the folder where it is.
TEST(LeftoverSearch, NameThatIsNotUtf8IsNotOffered)
{
    PrivateProfile p;
    folders({ p.local() / "Mira\xff", p.local() / "Mira", p.roaming() / "Acme\xff/Mira", p.roaming() / "Acme/Mira\xff",
        p.roaming() / "Acme/Mira" });
    // "Mira\xff" directly under a root, Mira inside the publisher folder "Acme\xff", and
    // "Acme/Mira\xff" are all left out; one clean path per root remains.
    EXPECT_EQ(sorted(find_leftover_folders("Mira", "Acme")),
        sorted({ (p.local() / "Mira").string(), (p.roaming() / "Acme/Mira").string() }));
}
