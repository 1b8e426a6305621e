/*
 * Tests the icon pipeline: display-icon text is cleaned to a path, and an icon is taken from PE
 * resources or .ico files by choosing the largest square image and bringing it to 32 × 32. The
 * pixels are then decoded from DIB or PNG and wrapped as a BMP data URL. When a file has no
 * picture of its own, icon theme lookup under XDG paths may supply one. Helpers build PNGs with
 * gdk-pixbuf and icon resources from fixtures, and environment variables point every theme lookup
 * into the temporary folder. Broken files, FIFOs and monochrome icons must give errors or no
 * picture, never a crash or a wait.
 */
#include "catalogue/bmp_image.h"
#include "catalogue/icon_data.h"
#include "platform/icon_pixels.h"
#include "platform/linux/icon_theme.h"
#include "platform/linux/pe_icon.h"

#include "catalogue_fixtures.h"
#include "support/time_limit.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace vantrel;
using fixture::TempFolder;

namespace {

// Little-endian read. The top byte is widened to uint32 first, because a uint8_t promotes to int
// and a value of 128 or more shifted by 24 would overflow it.
std::uint32_t u32_at(std::vector<std::uint8_t> const& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::vector<std::uint8_t> png_of_side(int side)
{
    // gdk_pixbuf_fill takes 0xRRGGBBAA, so every pixel is RGBA 11 22 33 80. The buffer that
    // save_to_buffer allocates is freed with g_free and the pixbuf is unreferenced.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, side, side);
    gdk_pixbuf_fill(pixbuf, 0x11223380);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    g_free(buffer);
    g_object_unref(pixbuf);
    return out;
}

void save_png(std::string const& path, int side)
{
    fixture::write_bytes(path, png_of_side(side));
}

// An executable whose icon group offers 16, 48 and a non-square entry; the 48 image is blue.
std::vector<std::uint8_t> exe_with_icons()
{
    // Entries are (side, resource id) pairs. A group has a 6-byte header and 14-byte entries, so 6
    // + 2 * 14 + 1 is the height byte of the third entry.
    auto group = fixture::icon_group({ { 16, 1 }, { 48, 2 }, { 20, 3 } });
    group[6 + 2 * 14 + 1] = 64; // entry 3 is 20 × 64
    return fixture::pe_image(fixture::windows_gui,
        fixture::resource_section(0x1000, {
            { 3, { { 1, fixture::icon_dib(16, 0, 0, 255, 255) }, { 2, fixture::icon_dib(48, 255, 0, 0, 0) }, { 3, fixture::icon_dib(20, 0, 255, 0, 255) } } },
            { 14, { { 100, group } } },
        }));
}

}

TEST(IconImage, CleanDisplayIcon)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // Quotes around the path, or around the whole text, are removed. A trailing index is dropped
    // only when it is an optional sign and digits that fit a 32-bit signed int: 2147483647 and
    // -2147483648 go, while 3000000000 and -2147483649 stay. A bare "," or "-", or a space after
    // the comma, leaves the text as it is. Outer blanks are trimmed but blanks inside quotes are
    // kept, and one doubled-quote layer is removed.
    Case const cases[] = {
        { "\"C:\\App\\app.exe\",0", "C:\\App\\app.exe" },
        { "\"C:\\App\\app.exe,0\"", "C:\\App\\app.exe" },
        { "C:\\App\\app.exe,-101", "C:\\App\\app.exe" },
        { "C:\\App\\app.exe,+7", "C:\\App\\app.exe" },
        { "C:\\App\\app.exe, 0", "C:\\App\\app.exe, 0" },
        { "C:\\a,b\\app.ico", "C:\\a,b\\app.ico" },
        { "C:\\App\\app.exe,3000000000", "C:\\App\\app.exe,3000000000" },
        { "C:\\App\\app.exe,2147483647", "C:\\App\\app.exe" },
        { "C:\\App\\app.exe,-2147483648", "C:\\App\\app.exe" },
        { "C:\\App\\app.exe,-2147483649", "C:\\App\\app.exe,-2147483649" },
        { "C:\\App\\app.exe,", "C:\\App\\app.exe," },
        { "C:\\App\\app.exe,-", "C:\\App\\app.exe,-" },
        { "  C:\\App\\app.exe ,1 ", "C:\\App\\app.exe" },
        { "\"", "\"" },
        { "\"\"", "" },
        { "\"\"C:\\x.exe\"\"", "C:\\x.exe" },
        { "\"\"\"C:\\x.exe\"\"\"", "\"C:\\x.exe\"" },
        { "\" C:\\App\\app.exe \",0", " C:\\App\\app.exe " },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(clean_display_icon(c.in), c.out);
    }
}

TEST(IconImage, AlphaRule)
{
    struct Case {
        char const* what;
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
    };
    // Only when every alpha byte is 0 does each become 255; a single non-zero alpha leaves all
    // pixels as they are.
    Case const cases[] = {
        { "all alpha 0 becomes opaque", { 1, 2, 3, 0, 4, 5, 6, 0 }, { 1, 2, 3, 255, 4, 5, 6, 255 } },
        { "one non-zero alpha keeps all", { 1, 2, 3, 0, 4, 5, 6, 9 }, { 1, 2, 3, 0, 4, 5, 6, 9 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto pixels = c.in;
        apply_alpha_rule(pixels);
        EXPECT_EQ(pixels, c.out);
    }
}

TEST(IconImage, BmpBytesAndDataUrl)
{
    platform::IconPixels icon { 32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 7) };
    auto bmp = bmp_image(icon);
    // 32 × 32 × 4 = 4096 pixel bytes plus a 54-byte header gives 4150.
    ASSERT_EQ(bmp.size(), 4150u);
    std::vector<std::uint8_t> const header {
        'B', 'M', 0x36, 0x10, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
        40, 0, 0, 0, 32, 0, 0, 0, 0xE0, 0xFF, 0xFF, 0xFF, 1, 0, 32, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, // info header
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 54), header);
    EXPECT_EQ(bmp[54], 7);
    auto url = bmp_data_url(bmp);
    // 4150 bytes make 1384 base64 groups of 4, so 5536 characters, plus the 22-character
    // "data:image/bmp;base64," prefix gives 5558. That size marks any 32 × 32 icon below.
    EXPECT_EQ(url.size(), 5558u);
    EXPECT_TRUE(url.starts_with("data:image/bmp;base64,Qk02EAAAAAAAADYAAAAoAAAAIAAAAOD///8BACAA"));

    platform::IconPixels wide { 3, 2, std::vector<std::uint8_t>(24, 1) };
    auto small = bmp_image(wide);
    // Offsets 2, 18, 22 and 34 hold the BMP file size, width, height and image size. The negative
    // height means rows are stored top down, as the pixels come.
    EXPECT_EQ(u32_at(small, 2), 54u + 24u);
    EXPECT_EQ(u32_at(small, 18), 3u);
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(small, 22)), -2);
    EXPECT_EQ(u32_at(small, 34), 24u);
}

TEST(IconImage, PeResourceIconLargestSquare)
{
    TempFolder dir;
    std::string exe = dir / "app.exe";
    fixture::write_bytes(exe, exe_with_icons());
    platform::FileCache files;
    // The 48 entry wins over the 16 and the non-square entry, and is scaled to 32 × 32.
    auto pixels = platform::shell_icon_pixels(exe, files);
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    // The blue 48 image, brought to the large icon size with its colour and its alpha of 0 kept.
    EXPECT_EQ(pixels->width, 32);
    EXPECT_EQ(pixels->height, 32);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->bgra.begin(), pixels->bgra.begin() + 4), (std::vector<std::uint8_t> { 255, 0, 0, 0 }));
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->bgra.end() - 4, pixels->bgra.end()), (std::vector<std::uint8_t> { 255, 0, 0, 0 }));

    auto url = icon_data_of(files, exe);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->size(), 5558u);
}

TEST(IconImage, IconFileLargestSquare)
{
    TempFolder dir;
    std::string ico = dir / "app.ico";
    fixture::write_bytes(ico, fixture::icon_file({ { 16, fixture::icon_dib(16, 0, 0, 255, 255) }, { 48, fixture::icon_dib(48, 0, 255, 0, 255) } }));
    platform::FileCache files;
    auto pixels = platform::shell_icon_pixels(ico, files);
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    EXPECT_EQ(pixels->width, 32);
    EXPECT_EQ(pixels->height, 32);
    // The first pixel carries the 48 entry's colour, so in .ico files too the largest square image
    // is chosen.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->bgra.begin(), pixels->bgra.begin() + 4), (std::vector<std::uint8_t> { 0, 255, 0, 255 }));

    // A directory that points past the end of the file is no icon of its own; the theme answers.
    auto broken = fixture::icon_file({ { 48, fixture::icon_dib(48, 0, 255, 0, 255) } });
    // After the 6-byte ICO header, byte 12 of the first directory entry is its image offset, set
    // here to 1 << 30, far beyond the file.
    fixture::put32(broken, 6 + 12, 1u << 30);
    fixture::write_bytes(ico, broken);
    EXPECT_FALSE(platform::largest_icon_file_image(ico).ok());
}

TEST(IconImage, PeResourcePngEntry)
{
    TempFolder dir;
    std::string exe = dir / "app.exe";
    fixture::write_bytes(exe, fixture::pe_image(fixture::windows_gui,
        fixture::resource_section(0x1000, { { 3, { { 5, png_of_side(64) } } }, { 14, { { 1, fixture::icon_group({ { 64, 5 } }) } } } })));
    platform::FileCache files;
    auto pixels = platform::shell_icon_pixels(exe, files);
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    EXPECT_EQ(pixels->width, 32);
    EXPECT_EQ(pixels->height, 32);
    // RGBA 11 22 33 80 arrives as BGRA.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->bgra.begin(), pixels->bgra.begin() + 4), (std::vector<std::uint8_t> { 0x33, 0x22, 0x11, 0x80 }));
}

TEST(IconImage, BrokenResourcesNeverCrash)
{
    TempFolder dir;
    auto good = exe_with_icons();
    struct Case {
        char const* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases {
        { "no resources", fixture::pe_image(fixture::windows_gui) },
        { "cut in the resource section", std::vector<std::uint8_t>(good.begin(), good.begin() + 0x200 + 40) },
        { "cut in the headers", std::vector<std::uint8_t>(good.begin(), good.begin() + 100) },
        { "not a PE file", { 'h', 'e', 'l', 'l', 'o' } },
    };
    auto huge_count = good;
    // The resource section starts at file offset 0x200, as the cut case also assumes. Bytes 14–15
    // of a resource directory count its id entries, and 65535 of them would run past the end.
    fixture::put16(huge_count, 0x200 + 14, 0xFFFF);
    cases.push_back({ "entry count past the end", huge_count });
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string exe = dir / "broken.exe";
        fixture::write_bytes(exe, c.bytes);
        platform::FileCache files;
        // Every broken image must come back as an error rather than a read past the data.
        EXPECT_FALSE(platform::largest_pe_icon_image(files, exe).ok());
    }
}

TEST(IconImage, ThemeIconForFolderAndFallbacks)
{
    TempFolder dir;
    std::string theme = dir / "share/icons/hicolor";
    // A one-theme setup whose fixed 32 × 32 folders hold the folder icon and the generic icons for
    // programs and files; the 16 × 16 folder icon shows that the size asked for is taken.
    fixture::write_text(theme + "/index.theme",
        "[Icon Theme]\nName=hicolor\nDirectories=16x16/places,32x32/places,32x32/mimetypes\n\n"
        "[16x16/places]\nSize=16\nType=Fixed\n\n[32x32/places]\nSize=32\nType=Fixed\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n");
    save_png(theme + "/16x16/places/folder.png", 16);
    save_png(theme + "/32x32/places/folder.png", 32);
    for (char const* name : { "application-x-executable", "application-octet-stream", "application-x-generic", "text-x-generic" })
        save_png(theme + "/32x32/mimetypes/" + name + ".png", 32);
    // XDG_DATA_DIRS, XDG_DATA_HOME and HOME all point inside the temporary folder, so only the
    // theme written here can answer.
    fixture::ScopedEnv data_dirs("XDG_DATA_DIRS", dir / "share");
    fixture::ScopedEnv data_home("XDG_DATA_HOME", dir / "home-share");
    fixture::ScopedEnv home("HOME", dir / "home");

    std::string folder = dir / "App";
    std::filesystem::create_directories(folder);
    fixture::write_text(folder + "/readme.txt", "plain text");
    // Two bytes of "MZ" make a program with no readable icon, so its picture must come from the
    // theme.
    fixture::write_text(folder + "/tiny.exe", "MZ");

    struct Case {
        char const* what;
        std::optional<std::string> display_icon;
        std::string location;
        std::string name;
        bool has_icon;
    };
    // A folder gets the folder icon and a plain file a generic one. A display icon that no longer
    // exists falls back to the program found in the location. With neither, the result is empty.
    Case const cases[] = {
        { "display icon naming a folder", folder, "", "App", true },
        { "display icon naming a plain file", folder + "/readme.txt,0", "", "App", true },
        { "missing display icon falls back to the main executable", dir / "gone.exe", folder, "Tiny", true },
        { "no display icon and no executable", std::nullopt, dir / "nowhere", "App", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto url = app_icon_data(c.display_icon, c.location, c.name);
        EXPECT_EQ(url.has_value(), c.has_icon);
        if (url) {
            EXPECT_EQ(url->size(), 5558u); // the theme's 32 × 32 image
        }
    }
}

TEST(IconImage, ThemeLookupTriesEveryNameInATheme)
{
    // The desktop's theme has only the generic icon; the theme it inherits has the specific one.
    TempFolder dir;
    std::string const desktop = dir / "share/icons/Adwaita";
    std::string const inherited = dir / "share/icons/hicolor";
    std::string const folders = "Directories=32x32/mimetypes\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n";
    fixture::write_text(desktop + "/index.theme", "[Icon Theme]\nName=Adwaita\nInherits=hicolor\n" + folders);
    fixture::write_text(inherited + "/index.theme", "[Icon Theme]\nName=hicolor\n" + folders);
    save_png(desktop + "/32x32/mimetypes/text-x-generic.png", 32);
    save_png(inherited + "/32x32/mimetypes/text-plain.png", 32);
    save_png(inherited + "/32x32/mimetypes/text-x-generic.png", 32);
    save_png(inherited + "/32x32/mimetypes/folder.png", 32);
    fixture::ScopedEnv data_dirs("XDG_DATA_DIRS", dir / "share");
    fixture::ScopedEnv data_home("XDG_DATA_HOME", dir / "home-share");
    fixture::ScopedEnv home("HOME", dir / "home");

    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> file;
    };
    // The first two cases expect the desktop theme's text-x-generic even though hicolor has
    // text-plain and folder. Every name is tried in a theme before the theme it inherits is
    // searched, and only the third case reaches hicolor.
    Case const cases[] = {
        { { "text-plain", "text-x-generic" }, desktop + "/32x32/mimetypes/text-x-generic.png" },
        { { "folder", "text-x-generic" }, desktop + "/32x32/mimetypes/text-x-generic.png" },
        { { "missing", "folder" }, inherited + "/32x32/mimetypes/folder.png" },
        { { "missing" }, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.names.front());
        EXPECT_EQ(platform::find_theme_icon(c.names, 32), c.file);
    }
}

// A theme index in the user's own data folder that is a pipe is no index, and is not waited on.
TEST(IconImage, ThemeIndexThatIsAPipeIsNoIndex)
{
    TempFolder dir;
    std::string const theme = dir / "share/icons/hicolor";
    fixture::write_text(theme + "/index.theme", "[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    save_png(theme + "/32x32/apps/folder.png", 32);
    std::filesystem::create_directories(dir / "home-share/icons/hicolor");
    // The user data folder is searched, and opening a FIFO for reading blocks until a writer
    // appears.
    ASSERT_EQ(::mkfifo((dir / "home-share/icons/hicolor/index.theme").c_str(), 0600), 0);
    fixture::ScopedEnv data_dirs("XDG_DATA_DIRS", dir / "share");
    fixture::ScopedEnv data_home("XDG_DATA_HOME", dir / "home-share");
    fixture::ScopedEnv home("HOME", dir / "home");

    // The lookup runs with a 20-second limit; a negative status is read as the time running out.
    int status = test_files::run_within(std::chrono::seconds(20),
        [&] { return platform::find_theme_icon({ "folder" }, 32) == theme + "/32x32/apps/folder.png" ? 0 : 1; });
    EXPECT_EQ(status, 0) << (status < 0 ? "the lookup waited on the pipe" : "the theme's icon was not found");
}

// A 1-bit icon whose two colours are black and white is a monochrome icon: it has no colour bitmap,
// so it gives no picture (the interface shows the initials), and the theme does not stand in.
TEST(IconImage, MonochromeIconGivesNone)
{
    // Builds a 40-byte info header with width 32, height 64 (colour rows plus mask rows), one
    // plane and 1 bit per pixel. Two palette entries follow, then 64 rows of 4 bytes, one bit for
    // each of the 32 pixels.
    auto one_bit = [](std::vector<std::uint8_t> palette) {
        constexpr int side = 32;
        std::vector<std::uint8_t> out(40);
        fixture::put32(out, 0, 40);
        fixture::put32(out, 4, side);
        fixture::put32(out, 8, side * 2);
        fixture::put16(out, 12, 1);
        fixture::put16(out, 14, 1);
        out.insert(out.end(), palette.begin(), palette.end());
        for (int row = 0; row < side * 2; ++row) // colour rows, then the mask's
            out.insert(out.end(), { 0xF0, 0x0F, 0xAA, 0x55 });
        return out;
    };
    auto const black_and_white = one_bit({ 0, 0, 0, 0, 255, 255, 255, 0 });
    auto const two_colours = one_bit({ 0, 0, 255, 0, 255, 0, 0, 0 });
    auto group = fixture::icon_group({ { 32, 1 } });
    // Byte 6 of a group entry is its bit count, set to 1 to match the image.
    fixture::put16(group, 6 + 6, 1);
    auto exe = [&](std::vector<std::uint8_t> const& image) {
        return fixture::pe_image(fixture::windows_gui, fixture::resource_section(0x1000, { { 3, { { 1, image } } }, { 14, { { 1, group } } } }));
    };

    TempFolder dir;
    std::string theme = dir / "share/icons/hicolor";
    fixture::write_text(theme + "/index.theme", "[Icon Theme]\nName=hicolor\nDirectories=32x32/mimetypes\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n");
    // The theme holds icons for programs and icon files, so the empty result for the monochrome
    // cases cannot come from a missing fallback.
    for (char const* name : { "application-x-executable", "application-x-msdownload", "application-octet-stream", "image-x-generic", "image-vnd.microsoft.icon" })
        save_png(theme + "/32x32/mimetypes/" + name + ".png", 32);
    fixture::ScopedEnv data_dirs("XDG_DATA_DIRS", dir / "share");
    fixture::ScopedEnv data_home("XDG_DATA_HOME", dir / "home-share");
    fixture::ScopedEnv home("HOME", dir / "home");

    struct Case {
        char const* what;
        char const* file;
        std::vector<std::uint8_t> bytes;
        bool has_icon;
    };
    Case const cases[] = {
        { "monochrome program icon", "mono.exe", exe(black_and_white), false },
        { "monochrome icon file", "mono.ico", fixture::icon_file({ { 32, black_and_white } }), false },
        { "1-bit icon of two colours", "two.exe", exe(two_colours), true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir / c.file;
        fixture::write_bytes(path, c.bytes);
        platform::FileCache files;
        // The icon must be missing both when read straight from the file and when the file is
        // given as an app's display icon.
        EXPECT_EQ(icon_data_of(files, path).has_value(), c.has_icon);
        EXPECT_EQ(app_icon_data(path, std::nullopt, "App").has_value(), c.has_icon);
    }
}

TEST(IconImage, DibDepthsAndRowOrder)
{
    // 2 × 2 images: top row (palette index 1, index 0), bottom row (index 2 or 0, index 1); rows
    // are stored bottom first, each padded to 4 bytes, then the mask rows.
    auto dib = [](int bits, std::vector<std::uint8_t> rows) {
        std::vector<std::uint8_t> palette { 10, 11, 12, 0, 20, 21, 22, 0, 30, 31, 32, 0 };
        std::vector<std::uint8_t> out(40);
        fixture::put32(out, 0, 40);
        fixture::put32(out, 4, 2);
        fixture::put32(out, 8, 4);
        fixture::put16(out, 12, 1);
        fixture::put16(out, 14, bits);
        if (bits <= 8) {
            fixture::put32(out, 32, 3);
            out.insert(out.end(), palette.begin(), palette.end());
        }
        out.insert(out.end(), rows.begin(), rows.end());
        out.insert(out.end(), 8, 0); // mask
        return out;
    };
    std::vector<std::uint8_t> const c0 { 10, 11, 12, 0 }, c1 { 20, 21, 22, 0 }, c2 { 30, 31, 32, 0 };
    auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (auto const& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        char const* what;
        std::vector<std::uint8_t> image;
        std::vector<std::uint8_t> pixels;
    };
    // For 1 bit, the first stored row is the bottom: 0b01000000 gives c0, c1, and 0b10000000 gives
    // the top row c1, c0. Output is top first, so c1, c0, c0, c1. 24-bit rows of 6 bytes are
    // padded to 8 and come out with alpha 0.
    Case const cases[] = {
        { "1 bit", dib(1, { 0b01000000, 0, 0, 0, 0b10000000, 0, 0, 0 }), join({ c1, c0, c0, c1 }) },
        { "4 bits", dib(4, { 0x21, 0, 0, 0, 0x10, 0, 0, 0 }), join({ c1, c0, c2, c1 }) },
        { "8 bits", dib(8, { 2, 1, 0, 0, 1, 0, 0, 0 }), join({ c1, c0, c2, c1 }) },
        { "24 bits", dib(24, { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0 }), join({ { 7, 8, 9, 0 }, { 10, 11, 12, 0 }, { 1, 2, 3, 0 }, { 4, 5, 6, 0 } }) },
        { "32 bits keep alpha", dib(32, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }),
            { 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto decoded = platform::decode_icon_dib(c.image);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->width, 2);
        EXPECT_EQ(decoded->height, 2);
        EXPECT_EQ(decoded->bgra, c.pixels);
    }
    auto cut = dib(32, std::vector<std::uint8_t>(16, 1));
    // A 32-bit 2 × 2 image needs 40 + 16 + 8 = 64 bytes; cutting it to 50 ends inside the pixel
    // rows.
    cut.resize(50);
    EXPECT_FALSE(platform::decode_icon_dib(cut).ok());
}
