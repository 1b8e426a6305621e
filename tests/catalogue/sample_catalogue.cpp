/*
 * Builds a fixed sample catalogue and writes it under a folder: registry Uninstall entries,
 * install folders with icon and filler files, a list of program names and leftovers in a user
 * profile. Icons are drawn in code: icon_image tests 4 × 4 points in each pixel of a 48-pixel
 * square against a rounded tile and a glyph, then mixes a vertical gradient toward white.
 * write_sample_catalogue walks sample_apps, writes each app's files below installs/, lists its
 * programs in programs.list, adds InstallLocation, and groups keys by hive into two .reg.in texts.
 * Paths stored in values start with samples_folder_placeholder, not the real folder.
 */
#include "sample_catalogue.h"

#include "catalogue_fixtures.h"
#include "platform/linux/reg_file.h"
#include "platform/registry_value.h"

#include <cmath>
#include <functional>

namespace vantrel::fixture {

namespace {

using platform::Hive;

struct Colour {
    std::uint8_t r, g, b;
};

// A shape on the icon, in coordinates from -1 to 1 across, with 0 at the centre.
using Glyph = std::function<bool(double u, double v)>;

// Used both for the drawn image's side and as the size recorded for each icon file's single image.
constexpr int icon_side = 48;

// The tile is a square of half-side 0.94 with corners rounded to radius 0.38. dx and dy measure
// how far a point lies past the inner square of half-side 0.56. Example: (0.9, 0) gives 0.34² =
// 0.1156 ≤ 0.1444, so it is inside. (0.9, 0.9) gives 0.2312, so it falls in the cut corner.
bool in_tile(double u, double v)
{
    constexpr double edge = 0.94;
    constexpr double corner = 0.38;
    double dx = std::max(std::abs(u) - (edge - corner), 0.0);
    double dy = std::max(std::abs(v) - (edge - corner), 0.0);
    return std::abs(u) <= edge && std::abs(v) <= edge && dx * dx + dy * dy <= corner * corner;
}

// A rounded tile shading from `top` to `bottom` with the glyph in white; 4 × 4 samples a pixel.
std::vector<std::uint8_t> icon_image(Colour top, Colour bottom, Glyph const& glyph)
{
    // Sample sx of pixel x sits at u = (x + (sx + 0.5) / 4) / 48 * 2 - 1. For x = 0 and sx = 0
    // that is about -0.995, outside the tile's 0.94 edge, so edge pixels get partial coverage.
    return icon_dib_drawn(icon_side, [&](int x, int y) {
        int tile = 0;
        int marked = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                double u = (x + (sx + 0.5) / 4) / icon_side * 2 - 1;
                double v = (y + (sy + 0.5) / 4) / icon_side * 2 - 1;
                if (in_tile(u, v)) {
                    ++tile;
                    marked += glyph(u, v) ? 1 : 0;
                }
            }
        }
        // shade runs from 0 on row 0 to 1 on row 47. white is the share of in-tile samples that
        // hit the glyph, and it is 0 when no sample is in the tile. Alpha is tile coverage: 8 of
        // 16 samples gives lround(127.5) = 128. Channels are written blue, green, red to match
        // Bgra.
        double shade = static_cast<double>(y) / (icon_side - 1);
        double white = tile ? static_cast<double>(marked) / tile : 0;
        auto channel = [&](std::uint8_t from, std::uint8_t to) {
            double base = from + (to - from) * shade;
            return static_cast<std::uint8_t>(std::lround(base + (255 - base) * white));
        };
        return Bgra { channel(top.b, bottom.b), channel(top.g, bottom.g), channel(top.r, bottom.r),
            static_cast<std::uint8_t>(std::lround(255.0 * tile / 16)) };
    });
}

// Zero-filled filler content of the given size.
std::vector<std::uint8_t> data(std::size_t size)
{
    return std::vector<std::uint8_t>(size, 0);
}

struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The sample programs that the build makes (samples/programs/).
enum class Program {
    Window,
    Console,
    Uninstaller,
};

struct InstalledProgram {
    std::string name; // its .exe name in the install folder
    Program program;
};

// Each app becomes the key uninstall_key\key in its hive. When folder is empty, no InstallLocation
// is added.
struct SampleApp {
    Hive hive;
    std::string uninstall_key; // the Uninstall view's path
    std::string key;
    std::vector<platform::HiveValue> values; // beside InstallLocation, which names the folder
    std::string folder; // below installs/; none for an entry without an install folder
    std::vector<File> files;
    std::vector<InstalledProgram> programs;
};

std::string const native_view = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
std::string const wow_view = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
std::string const user_view = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Paths always use "/". For example, installed("Tally", "tally.ico") yields the placeholder +
// "/installs/Tally/tally.ico". With no file the folder's own path is returned, which is what
// InstallLocation gets.
std::string installed(std::string const& folder, std::string const& file = {})
{
    std::string path = std::string(samples_folder_placeholder) + "/installs/" + folder;
    return file.empty() ? path : path + "/" + file;
}

platform::HiveValue text(std::string name, std::string const& value)
{
    return { std::move(name), platform::string_value(value) };
}

std::vector<SampleApp> sample_apps()
{
    // A play triangle: it starts at u = -0.3 with half-height 0.45, and the height shrinks to 0 at
    // the apex u = 0.5.
    auto game = icon_image({ 0x8e, 0x5c, 0xf7 }, { 0x5b, 0x2f, 0xc9 }, [](double u, double v) {
        return u >= -0.3 && std::abs(v) <= 0.45 * (0.5 - u) / 0.8;
    });
    auto pdf = icon_image({ 0xf2, 0x5f, 0x5c }, { 0xc0, 0x2b, 0x2b }, [](double u, double v) {
        // Three horizontal bars of half-height 0.08; the bar at v = 0.35 ends at u = 0.15 instead
        // of 0.45.
        for (double line : { -0.35, 0.0, 0.35 }) {
            if (std::abs(v - line) <= 0.08 && u >= -0.45 && u <= (line > 0.3 ? 0.15 : 0.45))
                return true;
        }
        return false;
    });
    auto sdk = icon_image({ 0x3d, 0xd6, 0x8c }, { 0x16, 0x8a, 0x5b }, [](double u, double v) {
        // A chevron pointing left, made from a band around u = 0.02 - 1.2|v|, plus an underline
        // bar at the lower right.
        bool chevron = std::abs(v) <= 0.38 && u >= -0.5 && u <= 0.12 && std::abs(u - 0.02 + std::abs(v) * 1.2) <= 0.13;
        bool underline = v >= 0.3 && v <= 0.44 && u >= 0.1 && u <= 0.52;
        return chevron || underline;
    });
    auto browser = icon_image({ 0x4f, 0xa3, 0xff }, { 0x1f, 0x5f, 0xd6 }, [](double u, double v) {
        // A ring from radius 0.36 to 0.52, crossed by one horizontal and one vertical bar clipped
        // to the ring's outer radius.
        double r = std::hypot(u, v);
        return (r >= 0.36 && r <= 0.52) || (std::abs(v) <= 0.06 && r <= 0.52) || (std::abs(u) <= 0.06 && r <= 0.52);
    });
    auto driver = icon_image({ 0x8a, 0x94, 0xa6 }, { 0x4b, 0x55, 0x63 }, [](double u, double v) {
        // Five vertical bars of half-width 0.08, with heights taken from the matching entries of
        // the two arrays.
        double const centres[] = { -0.48, -0.24, 0.0, 0.24, 0.48 };
        double const heights[] = { 0.18, 0.42, 0.58, 0.34, 0.14 };
        for (int i = 0; i < 5; ++i) {
            if (std::abs(u - centres[i]) <= 0.08 && std::abs(v) <= heights[i])
                return true;
        }
        return false;
    });
    auto calculator = icon_image({ 0xff, 0xb0, 0x3b }, { 0xe0, 0x7b, 0x0c }, [](double u, double v) {
        // Four squares, split by a cross-shaped gap 0.14 wide through the centre.
        return std::abs(u) >= 0.07 && std::abs(u) <= 0.45 && std::abs(v) >= 0.07 && std::abs(v) <= 0.45;
    });
    auto sketch = icon_image({ 0x2e, 0xc4, 0xc9 }, { 0x12, 0x7f, 0x8a }, [](double u, double v) {
        // A diagonal stroke along u = -v, 0.14 thick and limited in length by |u - v| ≤ 0.85.
        return std::abs(u + v) <= 0.14 && std::abs(u - v) <= 0.85;
    });
    auto arcade = icon_image({ 0xff, 0x6f, 0xb5 }, { 0xc9, 0x2a, 0x7a }, [](double u, double v) {
        // A diamond: |u| + |v| ≤ 0.52.
        return std::abs(u) + std::abs(v) <= 0.52;
    });

    // Each .ico file holds one 48-pixel image.
    auto ico = [](std::vector<std::uint8_t> const& image) { return icon_file({ { icon_side, image } }); };
    // Wraps a path in double quotes, which matters for names with spaces such as "Uninstall
    // Forge.exe".
    auto quoted = [](std::string const& path) { return "\"" + path + "\""; };

    // The entries differ in what they carry: a SystemComponent entry with no folder, an MsiExec
    // uninstall command, DisplayIcon values with ",0" and ",-101" suffixes, unquoted and quoted
    // paths, one entry without Publisher or UninstallString, one whose folder holds only a text
    // file, one in the Wow view and one under the current user.
    return {
        { Hive::LocalMachine, native_view, "NebulaGameLauncher",
            { text("DisplayName", "Nebula Game Launcher"), text("DisplayVersion", "3.2.0"), text("Publisher", "Starlit Studios"),
                text("InstallDate", "20250611"), text("DisplayIcon", installed("Nebula Games", "nebula.ico") + ",0"),
                text("UninstallString", quoted(installed("Nebula Games", "unins000.exe")) + " /SILENT") },
            "Nebula Games",
            { { "nebula.ico", ico(game) }, { "assets.pak", data(24 * 1024) } },
            { { "nebula.exe", Program::Window }, { "crash-reporter.exe", Program::Console }, { "unins000.exe", Program::Uninstaller } } },
        { Hive::LocalMachine, native_view, "NebulaAntiCheat",
            { text("DisplayName", "Nebula Anti-Cheat Service"), text("DisplayVersion", "3.2.0"), text("Publisher", "Starlit Studios"),
                { "SystemComponent", platform::dword_value(1) } },
            "", {}, {} },
        { Hive::LocalMachine, native_view, "{6F1E2A37-9C4B-4D2E-8F31-2B7C5A90D4E1}",
            { text("DisplayName", "Quill PDF Studio"), text("DisplayVersion", "11.0.4"), text("Publisher", "Quill Software"),
                text("DisplayIcon", installed("Quill PDF Studio", "quill.ico")),
                text("UninstallString", "MsiExec.exe /X{6F1E2A37-9C4B-4D2E-8F31-2B7C5A90D4E1}") },
            "Quill PDF Studio",
            { { "quill.ico", ico(pdf) }, { "templates.dat", data(12 * 1024) } },
            { { "quill.exe", Program::Window } } },
        { Hive::LocalMachine, native_view, "ForgePythonSDK",
            { text("DisplayName", "Forge Python SDK"), text("DisplayVersion", "1.8.2"), text("Publisher", "Forge Foundation"),
                text("DisplayIcon", quoted(installed("Forge Python SDK", "forge.ico"))),
                text("UninstallString", quoted(installed("Forge Python SDK", "Uninstall Forge.exe"))) },
            "Forge Python SDK",
            { { "forge.ico", ico(sdk) } },
            { { "forge.exe", Program::Console }, { "forge-ide.exe", Program::Window }, { "Uninstall Forge.exe", Program::Uninstaller } } },
        { Hive::LocalMachine, native_view, "AuroraChromium",
            { text("DisplayName", "Aurora Chromium"), text("DisplayVersion", "128.0.1"), text("Publisher", "Aurora Labs"),
                text("DisplayIcon", quoted(installed("Aurora Chromium", "aurora.ico")) + ",0"),
                text("UninstallString", quoted(installed("Aurora Chromium", "uninstall.exe")) + " --uninstall --force-uninstall") },
            "Aurora Chromium",
            { { "aurora.ico", ico(browser) }, { "profile.dat", data(8 * 1024) } },
            { { "aurora.exe", Program::Window }, { "uninstall.exe", Program::Uninstaller } } },
        { Hive::LocalMachine, native_view, "PixelAudioDriver",
            { text("DisplayName", "Pixel Audio Driver"), text("DisplayVersion", "6.0.9"), text("Publisher", "Pixel Semiconductor"),
                text("DisplayIcon", installed("Pixel Audio", "pxaudio.ico") + ",-101") },
            "Pixel Audio",
            { { "pxaudio.ico", ico(driver) } },
            { { "pxaudio.exe", Program::Window } } },
        { Hive::LocalMachine, native_view, "TallyCalculator",
            { text("DisplayName", "Tally Calculator"), text("DisplayVersion", "2.1"), text("DisplayIcon", installed("Tally", "tally.ico")) },
            "Tally",
            { { "tally.ico", ico(calculator) } },
            { { "tally.exe", Program::Window } } },
        { Hive::LocalMachine, native_view, "ReadmeViewer",
            { text("DisplayName", "Readme Viewer"), text("Publisher", "Quill Software") },
            "Readme Viewer",
            { { "readme.txt", { 'R', 'e', 'a', 'd', ' ', 'm', 'e', '.', '\n' } } },
            {} },
        { Hive::LocalMachine, wow_view, "RetroArcadeGame",
            { text("DisplayName", "Retro Arcade Game"), text("DisplayVersion", "1.0"), text("Publisher", "Starlit Studios"),
                text("DisplayIcon", installed("Retro Arcade", "arcade.ico") + ",0"),
                text("UninstallString", quoted(installed("Retro Arcade", "unins000.exe"))) },
            "Retro Arcade",
            { { "arcade.ico", ico(arcade) } },
            { { "arcade.exe", Program::Window }, { "unins000.exe", Program::Uninstaller } } },
        { Hive::CurrentUser, user_view, "Sketchpad",
            { text("DisplayName", "Sketchpad"), text("DisplayVersion", "0.9.3"), text("Publisher", "Inkwell"),
                text("DisplayIcon", installed("Sketchpad", "sketch.ico")),
                text("UninstallString", quoted(installed("Sketchpad", "uninstall.exe"))) },
            "Sketchpad",
            { { "sketch.ico", ico(sketch) } },
            { { "sketchpad.exe", Program::Window }, { "uninstall.exe", Program::Uninstaller } } },
    };
}

// What the samples left in the user's profile (below profile/: AppData/Local, AppData/Roaming and
// Documents), so that an uninstall finds leftovers: folders named after an application, or after its
// publisher with the application's folder inside; and a few that belong to no uninstalled sample.
std::vector<File> profile_files()
{
    // Copies the text's characters as bytes, with no terminator.
    auto note = [](std::string const& line) { return std::vector<std::uint8_t>(line.begin(), line.end()); };
    return {
        { "AppData/Local/Nebula Game/cache/shaders.bin", data(4 * 1024) },
        { "AppData/Roaming/Starlit Studios/Nebula Game/settings.ini", note("[display]\nfullscreen=1\n") },
        { "AppData/Roaming/Starlit Studios/Retro Arcade Game/highscores.dat", data(512) },
        { "AppData/Roaming/Starlit Studios/Crash Reports/report-0001.txt", note("No crashes yet.\n") },
        { "AppData/Local/Aurora Labs/Aurora Chromium/User Data/Preferences", note("{}\n") },
        { "AppData/Roaming/Forge Python SDK/config.toml", note("[forge]\nversion = \"1.8.2\"\n") },
        { "Documents/Forge Python SDK Projects/hello.py", note("print(\"hello\")\n") },
        { "AppData/Local/Sketchpad/brushes.dat", data(1024) },
        { "Documents/Sketchpad Drawings/first.sketch", data(2 * 1024) },
        { "Documents/Notes/todo.txt", note("Try the sample catalogue.\n") },
    };
}

// These words lead each programs.list line. The final return covers values outside the three
// enumerators.
char const* program_name(Program program)
{
    switch (program) {
    case Program::Window:
        return "window";
    case Program::Console:
        return "console";
    case Program::Uninstaller:
        return "uninstaller";
    }
    return "";
}

}

// Each app's values are moved into its HiveKey, which is safe because the loop owns the temporary
// vector returned by sample_apps. InstallLocation is appended after the other values, and only for
// apps with a folder. The programs are only listed, never written: a Forge line reads "console
// Forge Python SDK/forge.exe".
void write_sample_catalogue(std::filesystem::path const& folder)
{
    std::vector<platform::HiveKey> machine;
    std::vector<platform::HiveKey> user;
    std::string programs = "# The sample program installed at each path below installs/ (scripts/sample_catalogue.sh).\n";
    for (auto& app : sample_apps()) {
        for (auto const& file : app.files)
            write_bytes((folder / "installs" / app.folder / file.name).string(), file.bytes);
        for (auto const& installed_program : app.programs)
            programs += std::string(program_name(installed_program.program)) + " " + app.folder + "/" + installed_program.name + "\n";
        if (!app.folder.empty())
            app.values.push_back(text("InstallLocation", installed(app.folder)));
        // Machine keys and user keys are kept apart because each hive is formatted into its own
        // file.
        auto& keys = app.hive == Hive::LocalMachine ? machine : user;
        keys.push_back({ app.uninstall_key + "\\" + app.key, std::move(app.values) });
    }
    for (auto const& file : profile_files())
        write_bytes((folder / "profile" / file.name).string(), file.bytes);
    write_text((folder / "programs.list").string(), programs);
    write_text((folder / "HKEY_LOCAL_MACHINE.reg.in").string(), platform::format_hive(Hive::LocalMachine, machine));
    write_text((folder / "HKEY_CURRENT_USER.reg.in").string(), platform::format_hive(Hive::CurrentUser, user));
}

}
