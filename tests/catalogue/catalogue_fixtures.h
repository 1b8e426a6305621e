/*
 * Builds files and folders for the catalogue tests: a self-deleting temporary folder addressed by
 * strings, file read and write helpers, and builders that assemble minimal Windows binaries byte
 * by byte. pe_image writes PE32 headers and can carry a section produced by resource_section,
 * whose leaves may hold icon_group and icon_dib data. icon_file packs DIB images into an icon-file
 * layout. Every multi-byte field goes through put16 and put32, which store little-endian into an
 * already sized buffer.
 */
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/records.h"

#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace vantrel::fixture {

// A temporary folder removed with its contents at the end of the test, named by text.
class TempFolder : public test_files::ScratchFolder {
public:
    std::string str() const { return path().string(); }
    // Joins a relative name onto the folder, so dir / "a/b" gives the folder's path followed by
    // a/b.
    std::string operator/(std::string const& name) const { return (path() / name).string(); }
};

// The records' answer text whole, as the command writes it.
inline std::string installed_apps_json_text(std::vector<InstalledApp> const& apps)
{
    std::string text;
    write_installed_apps_json(apps, [&](std::string_view piece) { text += piece; });
    return text;
}

inline void write_bytes(std::string const& path, std::vector<std::uint8_t> const& bytes)
{
    // Parent folders are created first, and an existing file is truncated.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_text(std::string const& path, std::string const& text)
{
    write_bytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::string read_text(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Little-endian: put16(b, 0, 0x1234) stores 0x34 then 0x12. These write by index into existing
// bytes, so the caller must size the buffer first.
inline void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// PE subsystem values that pe_image stores in the optional header.
constexpr std::uint16_t windows_gui = 2;
constexpr std::uint16_t windows_console = 3;

struct ResourceLeaf {
    std::uint32_t id;
    std::vector<std::uint8_t> data;
};

struct ResourceType {
    std::uint32_t id;
    std::vector<ResourceLeaf> leaves;
};

// A resource section (type → id → one language → data) placed at `base_rva`.
inline std::vector<std::uint8_t> resource_section(std::uint32_t base_rva, std::vector<ResourceType> const& types)
{
    std::size_t leaf_count = 0;
    for (auto const& t : types)
        leaf_count += t.leaves.size();
    // Layout: a root directory (16-byte header plus 8 bytes per type), then one directory per
    // type, then a 24-byte language directory per leaf, then 16-byte data entries, and finally the
    // 8-byte-aligned data.
    std::size_t directories = 16 + 8 * types.size();
    for (auto const& t : types)
        directories += 16 + 8 * t.leaves.size();
    std::size_t languages_at = directories;
    std::size_t data_entries_at = languages_at + leaf_count * 24;
    std::size_t blobs_at = data_entries_at + leaf_count * 16;
    std::size_t total = blobs_at;
    for (auto const& t : types)
        for (auto const& l : t.leaves)
            total += (l.data.size() + 7) / 8 * 8;

    std::vector<std::uint8_t> out(total);
    // Offset 14 holds the count of ID entries; the named-entry counts stay zero.
    put16(out, 14, static_cast<std::uint32_t>(types.size()));
    std::size_t type_dir = 16 + 8 * types.size();
    std::size_t leaf = 0;
    std::size_t blob = blobs_at;
    for (std::size_t t = 0; t < types.size(); ++t) {
        put32(out, 16 + 8 * t, types[t].id);
        // The high bit marks the offset as pointing to a subdirectory rather than to a data entry.
        put32(out, 16 + 8 * t + 4, 0x80000000u | static_cast<std::uint32_t>(type_dir));
        put16(out, type_dir + 14, static_cast<std::uint32_t>(types[t].leaves.size()));
        for (std::size_t i = 0; i < types[t].leaves.size(); ++i, ++leaf) {
            auto const& l = types[t].leaves[i];
            std::size_t language = languages_at + leaf * 24;
            std::size_t data_entry = data_entries_at + leaf * 16;
            put32(out, type_dir + 16 + 8 * i, l.id);
            put32(out, type_dir + 16 + 8 * i + 4, 0x80000000u | static_cast<std::uint32_t>(language));
            put16(out, language + 14, 1);
            // Each leaf has a single language entry whose offset lacks the high bit, so it points
            // at a data entry.
            put32(out, language + 16, 0x409);
            put32(out, language + 20, static_cast<std::uint32_t>(data_entry));
            // Data entries hold RVAs, so the blob's offset within the section is added to
            // base_rva.
            put32(out, data_entry, base_rva + static_cast<std::uint32_t>(blob));
            put32(out, data_entry + 4, static_cast<std::uint32_t>(l.data.size()));
            std::copy(l.data.begin(), l.data.end(), out.begin() + blob);
            blob += (l.data.size() + 7) / 8 * 8;
        }
        type_dir += 16 + 8 * types[t].leaves.size();
    }
    return out;
}

// A small PE32 image: headers with the subsystem, and a resource section when one is given.
inline std::vector<std::uint8_t> pe_image(std::uint16_t subsystem, std::vector<std::uint8_t> const& resources = {})
{
    // Fixed layout: the PE signature at 0x80 (its offset stored at 0x3C), a 224-byte PE32 optional
    // header, and raw section data at file offset 0x200, mapped at RVA 0x1000.
    constexpr std::size_t pe = 0x80;
    constexpr std::size_t optional_size = 224;
    constexpr std::size_t raw_offset = 0x200;
    constexpr std::uint32_t rva = 0x1000;
    std::vector<std::uint8_t> out(raw_offset + resources.size());
    out[0] = 'M';
    out[1] = 'Z';
    put32(out, 0x3C, pe);
    out[pe] = 'P';
    out[pe + 1] = 'E';
    put16(out, pe + 4, 0x14C);
    // The section count is 1 only when resources are given.
    put16(out, pe + 6, resources.empty() ? 0 : 1);
    put16(out, pe + 20, optional_size);
    std::size_t optional = pe + 24;
    put16(out, optional, 0x10B);
    put16(out, optional + 68, subsystem);
    // There are 16 data directories; the resource directory is the third, at offset 96 + 16 within
    // the optional header.
    put32(out, optional + 92, 16);
    if (!resources.empty()) {
        put32(out, optional + 96 + 16, rva);
        put32(out, optional + 96 + 20, static_cast<std::uint32_t>(resources.size()));
        std::size_t section = optional + optional_size;
        std::copy_n(".rsrc", 5, out.begin() + section);
        put32(out, section + 8, static_cast<std::uint32_t>(resources.size()));
        put32(out, section + 12, rva);
        // Virtual and raw sizes both equal the resource length, so the section maps the bytes as
        // written.
        put32(out, section + 16, static_cast<std::uint32_t>(resources.size()));
        put32(out, section + 20, raw_offset);
        std::copy(resources.begin(), resources.end(), out.begin() + raw_offset);
    }
    return out;
}

struct Bgra {
    std::uint8_t b, g, r, a;
};

// An icon DIB drawn pixel by pixel (x and y from the top left): BITMAPINFOHEADER, 32-bit bottom-up
// rows, then the mask rows.
inline std::vector<std::uint8_t> icon_dib_drawn(int side, std::function<Bgra(int x, int y)> const& pixel)
{
    // Mask rows are padded to 4 bytes: a 32-pixel side gives 4 bytes per row, and 48 gives 8.
    std::size_t mask_stride = (side + 31) / 32 * 4;
    std::vector<std::uint8_t> out(40 + side * side * 4 + mask_stride * side);
    put32(out, 0, 40);
    put32(out, 4, side);
    // The height is doubled, as icon DIBs count colour and mask rows together.
    put32(out, 8, side * 2);
    put16(out, 12, 1);
    put16(out, 14, 32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            auto colour = pixel(x, y);
            // Rows are stored bottom-up, so y = 0 lands in the last row.
            std::size_t at = 40 + (static_cast<std::size_t>(side - 1 - y) * side + x) * 4;
            out[at] = colour.b;
            out[at + 1] = colour.g;
            out[at + 2] = colour.r;
            out[at + 3] = colour.a;
        }
    }
    // The mask rows stay zero.
    return out;
}

// An icon DIB of one colour.
inline std::vector<std::uint8_t> icon_dib(int side, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a)
{
    return icon_dib_drawn(side, [&](int, int) { return Bgra { b, g, r, a }; });
}

// An icon group naming (side, id) images, all 32 bits per pixel.
inline std::vector<std::uint8_t> icon_group(std::vector<std::pair<int, std::uint16_t>> const& images)
{
    std::vector<std::uint8_t> out(6 + 14 * images.size());
    put16(out, 2, 1);
    put16(out, 4, static_cast<std::uint32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        std::size_t e = 6 + 14 * i;
        // A side of 256 is stored as 0, since the field is one byte.
        out[e] = static_cast<std::uint8_t>(images[i].first == 256 ? 0 : images[i].first);
        out[e + 1] = out[e];
        put16(out, e + 4, 1);
        put16(out, e + 6, 32);
        // The entry's last field is the 16-bit id of the image.
        put16(out, e + 12, images[i].second);
    }
    return out;
}

// An icon file of (side, image) entries, images stored one after the other behind the directory.
inline std::vector<std::uint8_t> icon_file(std::vector<std::pair<int, std::vector<std::uint8_t>>> const& images)
{
    std::vector<std::uint8_t> out(6 + 16 * images.size());
    put16(out, 2, 1);
    put16(out, 4, static_cast<std::uint32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        std::size_t e = 6 + 16 * i;
        out[e] = out[e + 1] = static_cast<std::uint8_t>(images[i].first == 256 ? 0 : images[i].first);
        put16(out, e + 4, 1);
        put16(out, e + 6, 32);
        put32(out, e + 8, static_cast<std::uint32_t>(images[i].second.size()));
        // Each image's offset is the file length before it is appended, so images follow the
        // directory in order.
        put32(out, e + 12, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), images[i].second.begin(), images[i].second.end());
    }
    return out;
}

using test_files::ScopedEnv;

}
