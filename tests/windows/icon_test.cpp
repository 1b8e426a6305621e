// Shell icons through SHGetFileInfoW and GDI: a program that carries an icon resource shows its own
// picture; the catalogue turns it into its BMP data URL.
#include "catalogue/icon_data.h"
#include "platform/icon_pixels.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test_files::ScratchFolder;

namespace {

// The fixture program, copied to a path of the prefix's own drive.
std::string fixture_copy(ScratchFolder const& dir)
{
    auto copy = dir / "Fixture.exe";
    std::filesystem::copy_file(VANTREL_ICON_FIXTURE, copy);
    return copy.string();
}

}

TEST(WindowsIcons, ProgramShowsItsOwnIconPixelForPixel)
{
    ScratchFolder dir;
    platform::FileCache files;
    auto pixels = platform::shell_icon_pixels(fixture_copy(dir), files);
    ASSERT_TRUE(pixels) << pixels.error().message;
    ASSERT_EQ(pixels->width, 32);
    ASSERT_EQ(pixels->height, 32);
    ASSERT_EQ(pixels->bgra.size(), 32u * 32u * 4u);
    // Column x, row y from the top: blue 8x, green 8y, red 0x80, opaque.
    struct Case {
        int x, y;
    } const cases[] = { { 0, 0 }, { 31, 0 }, { 0, 31 }, { 17, 5 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto const* pixel = &pixels->bgra[(std::size_t(c.y) * 32 + c.x) * 4];
        EXPECT_EQ(pixel[0], 8 * c.x);
        EXPECT_EQ(pixel[1], 8 * c.y);
        EXPECT_EQ(pixel[2], 0x80);
        EXPECT_EQ(pixel[3], 0xFF);
    }
}

TEST(WindowsIcons, CatalogueIconFromDisplayIconOrMainExecutable)
{
    ScratchFolder dir;
    auto program = fixture_copy(dir);
    // 54 header bytes then 32 × 32 × 4 pixel bytes: "Qk02EAAA" is "BM" and the file size 4,150.
    platform::FileCache files;
    auto from_display_icon = icon_data_with_main(files, "\"" + program + "\",0", std::nullopt);
    ASSERT_TRUE(from_display_icon);
    EXPECT_TRUE(from_display_icon->starts_with("data:image/bmp;base64,Qk02EAAA")) << from_display_icon->substr(0, 40);
    EXPECT_EQ(icon_data_with_main(files, (dir / "missing.ico").string(), program), from_display_icon);
    EXPECT_EQ(icon_data_with_main(files, (dir / "missing.ico").string(), std::nullopt), std::nullopt);
}

TEST(WindowsIcons, MissingFileHasNoIcon)
{
    ScratchFolder dir;
    platform::FileCache files;
    EXPECT_FALSE(platform::shell_icon_pixels((dir / "absent.exe").string(), files));
}
