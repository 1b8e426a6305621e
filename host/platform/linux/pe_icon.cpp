/*
 * Extracts the largest square icon image from a PE program's resources or from an icon file, and
 * decodes icon bitmaps to BGRA pixels. PeImage reads the headers through the file cache and reads
 * the resource section into a window. read_rva maps resource addresses to file bytes, from the
 * window when they lie in it. directory_entries and first_data walk the resource tree: the
 * icon-group type yields a directory, largest_square_entry picks an entry, and its id selects the
 * image under the icon type. Every length read from the file is checked against a bound before
 * use.
 */
#include "platform/linux/pe_icon.h"

#include "platform/file_system.h"

#include <algorithm>
#include <optional>

namespace vantrel::platform {

namespace {

// Resource type ids at the root of the resource tree: one for single images, one for group
// directories.
constexpr std::uint32_t resource_type_icon = 3;
constexpr std::uint32_t resource_type_icon_group = 14;
// Upper bound on any one resource read, and on the size of the cached window.
constexpr std::uint32_t largest_resource = 16 * 1024 * 1024;
constexpr std::uint32_t largest_resource_window = 1024 * 1024;
// Largest width or height decode_icon_dib accepts.
constexpr int largest_icon_side = 1024;

Error format_error(std::string what)
{
    return Error { 0, "not a PE icon: " + std::move(what) };
}

// Little-endian reads. at must leave 2 or 4 bytes in b, which the callers check through sizes.
std::uint16_t u16(std::span<std::uint8_t const> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<std::uint8_t const> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

struct Section {
    std::uint32_t virtual_address;
    std::uint32_t virtual_size;
    std::uint32_t raw_size;
    std::uint32_t raw_offset;
};

// A program's headers and its resources, read through the scan's file cache: the headers come from
// the file's head, and one read takes the resource section (up to a bound) for the directory walk.
class PeImage {
public:
    // Fails only when the headers don't parse. Without a window, reads still go to the file.
    static Result<PeImage> open(FileCache& files, std::string const& path)
    {
        PeImage image(files, path);
        if (auto parsed = image.parse_headers(); !parsed)
            return parsed.error();
        image.read_resource_window();
        return image;
    }

    std::uint32_t resource_rva() const { return m_resource_rva; }

    Result<std::vector<std::uint8_t>> read_rva(std::uint32_t rva, std::uint32_t size) const
    {
        if (size > largest_resource)
            return format_error("resource too large");
        auto offset = file_offset(rva, size);
        if (!offset)
            return offset.error();
        std::vector<std::uint8_t> bytes(size);
        // The checks are ordered so nothing wraps: the offset must be at or after the window
        // start, then inside it, then size must fit in what remains. Example: a 0x400-byte window
        // at 0x1000 and a request of 0x100 at 0x1100 leave 0x300, so the bytes are copied from the
        // window.
        if (*offset >= m_window_offset && *offset - m_window_offset <= m_window.size()
            && size <= m_window.size() - (*offset - m_window_offset)) {
            auto from = m_window.begin() + static_cast<std::ptrdiff_t>(*offset - m_window_offset);
            std::copy_n(from, size, bytes.begin());
            return bytes;
        }
        if (auto read = m_files->read(m_path, *offset, bytes); !read)
            return read.error();
        return bytes;
    }

private:
    PeImage(FileCache& files, std::string const& path) : m_files(&files), m_path(path) { }

    Result<void> read(std::uint64_t offset, std::vector<std::uint8_t>& bytes) const
    {
        return m_files->read(m_path, offset, bytes);
    }

    // Where `size` bytes at `rva` lie in the file.
    Result<std::uint64_t> file_offset(std::uint32_t rva, std::uint32_t size) const
    {
        for (auto const& s : m_sections) {
            // An address may fall in the larger of a section's virtual and raw extents, but its
            // bytes must lie in the raw part. Example: VA 0x2000, raw offset 0x800, raw size
            // 0x600, rva 0x2100, size 0x40 gives 0x900.
            std::uint32_t extent = std::max(s.virtual_size, s.raw_size);
            if (rva >= s.virtual_address && rva - s.virtual_address < extent) {
                std::uint64_t within = rva - s.virtual_address;
                if (within + size > s.raw_size)
                    return format_error("resource outside its section");
                return s.raw_offset + within;
            }
        }
        return format_error("address outside every section");
    }

    // The resource section from its directory on, in one read. Reads beyond it, or after a failed
    // read, go to the file one by one.
    void read_resource_window()
    {
        for (auto const& s : m_sections) {
            std::uint32_t extent = std::max(s.virtual_size, s.raw_size);
            if (m_resource_rva < s.virtual_address || m_resource_rva - s.virtual_address >= extent)
                continue;
            std::uint32_t within = m_resource_rva - s.virtual_address;
            // Directories that lie past the section's raw data get no window.
            if (within >= s.raw_size)
                return;
            std::vector<std::uint8_t> window(std::min(s.raw_size - within, largest_resource_window));
            // A failed read leaves the window empty, so read_rva falls back to the file.
            if (!read(std::uint64_t(s.raw_offset) + within, window))
                return;
            m_window = std::move(window);
            m_window_offset = std::uint64_t(s.raw_offset) + within;
            return;
        }
    }

    Result<void> parse_headers()
    {
        std::vector<std::uint8_t> dos(64);
        if (auto r = read(0, dos); !r || dos[0] != 'M' || dos[1] != 'Z')
            return format_error("no MZ header");
        // The head's word at 0x3C gives where the signature and COFF header start. Their 24 bytes
        // hold the section count at 6 and the optional header's size at 20.
        std::uint64_t pe = u32(dos, 0x3C);
        std::vector<std::uint8_t> coff(24);
        if (auto r = read(pe, coff); !r || u32(coff, 0) != 0x00004550)
            return format_error("no PE signature");
        std::uint16_t section_count = u16(coff, 6);
        std::uint16_t optional_size = u16(coff, 20);
        std::vector<std::uint8_t> optional(optional_size);
        if (optional_size < 2 || !read(pe + 24, optional))
            return format_error("no optional header");
        std::uint16_t magic = u16(optional, 0);
        // The two accepted magic values set where the data directories begin, 112 or 96 bytes in.
        // Any other value is rejected.
        std::size_t directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
        // The word just before the directories counts them, and the resource entry is the third,
        // so fewer than three means it is absent.
        if (directories == 0 || optional.size() < directories + 3 * 8 || u32(optional, directories - 4) < 3)
            return format_error("no resource directory");
        m_resource_rva = u32(optional, directories + 2 * 8);
        if (m_resource_rva == 0)
            return format_error("no resources");

        // Each section row is 40 bytes, with virtual size at 8, address at 12, raw size at 16 and
        // raw offset at 20.
        std::vector<std::uint8_t> table(std::size_t(section_count) * 40);
        if (!read(pe + 24 + optional_size, table))
            return format_error("section table cut short");
        for (std::size_t i = 0; i < section_count; ++i) {
            std::span<std::uint8_t const> s(table.data() + i * 40, 40);
            m_sections.push_back({ u32(s, 12), u32(s, 8), u32(s, 16), u32(s, 20) });
        }
        return {};
    }

    FileCache* m_files;
    std::string m_path;
    std::uint32_t m_resource_rva = 0;
    std::vector<Section> m_sections;
    std::vector<std::uint8_t> m_window;
    std::uint64_t m_window_offset = 0;
};

struct DirectoryEntry {
    std::uint32_t id;
    bool named;
    bool subdirectory;
    std::uint32_t offset;
};

// A directory is a 16-byte header with named and id entry counts at 12 and 14, then 8 bytes per
// entry. The high bit of the name marks a named entry, and the high bit of the target marks a
// subdirectory. Offsets are relative to the resource directory.
Result<std::vector<DirectoryEntry>> directory_entries(PeImage const& image, std::uint32_t offset)
{
    auto header = image.read_rva(image.resource_rva() + offset, 16);
    if (!header)
        return header.error();
    std::uint32_t count = u16(*header, 12) + u16(*header, 14);
    auto raw = image.read_rva(image.resource_rva() + offset + 16, count * 8);
    if (!raw)
        return raw.error();
    std::vector<DirectoryEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t name = u32(*raw, i * 8);
        std::uint32_t target = u32(*raw, i * 8 + 4);
        entries.push_back({ name & 0x7FFFFFFF, (name & 0x80000000) != 0, (target & 0x80000000) != 0, target & 0x7FFFFFFF });
    }
    return entries;
}

// Follows the first entry of every level below `entry` down to its data.
Result<std::vector<std::uint8_t>> first_data(PeImage const& image, DirectoryEntry entry)
{
    // The walk descends at most five levels, so a loop of directory offsets ends with an error.
    for (int depth = 0; entry.subdirectory; ++depth) {
        auto below = directory_entries(image, entry.offset);
        if (!below)
            return below.error();
        if (below->empty() || depth > 4)
            return format_error("empty resource directory");
        entry = below->front();
    }
    auto data_entry = image.read_rva(image.resource_rva() + entry.offset, 16);
    if (!data_entry)
        return data_entry.error();
    // The data entry holds an absolute address and a size, unlike the directory offsets.
    return image.read_rva(u32(*data_entry, 0), u32(*data_entry, 4));
}

std::optional<DirectoryEntry> find_entry(std::vector<DirectoryEntry> const& entries, std::uint32_t id)
{
    for (auto const& e : entries) {
        // Named entries are skipped, and the first one with a matching id is returned.
        if (!e.named && e.id == id)
            return e;
    }
    return std::nullopt;
}

// The index of the largest square image of an icon directory (6-byte header, then entries that begin
// with width, height and, at 6, bits per pixel); more colours win among equal sizes.
std::optional<std::size_t> largest_square_entry(std::span<std::uint8_t const> directory, std::size_t entry_size)
{
    std::optional<std::size_t> chosen;
    int chosen_side = 0;
    int chosen_bits = 0;
    std::size_t count = u16(directory, 4);
    // The loop also stops at the end of the buffer, so a count larger than the bytes present reads
    // nothing beyond them.
    for (std::size_t i = 0; i < count && 6 + (i + 1) * entry_size <= directory.size(); ++i) {
        std::span<std::uint8_t const> e(directory.data() + 6 + i * entry_size, entry_size);
        // A stored 0 means 256, so a 256-pixel image beats a 48-pixel one. Among equal sides, more
        // bits wins, and full ties keep the earlier entry.
        int width = e[0] == 0 ? 256 : e[0];
        int height = e[1] == 0 ? 256 : e[1];
        int bits = u16(e, 6);
        if (width != height)
            continue;
        if (!chosen || width > chosen_side || (width == chosen_side && bits > chosen_bits)) {
            chosen = i;
            chosen_side = width;
            chosen_bits = bits;
        }
    }
    return chosen;
}

}

Result<std::vector<std::uint8_t>> largest_pe_icon_image(FileCache& files, std::string const& path)
{
    auto image = PeImage::open(files, path);
    if (!image)
        return image.error();
    auto types = directory_entries(*image, 0);
    if (!types)
        return types.error();
    // Both types must be subdirectories: the group gives the chosen id, and the icon type holds
    // the images by that id.
    auto groups = find_entry(*types, resource_type_icon_group);
    auto icons = find_entry(*types, resource_type_icon);
    if (!groups || !icons || !groups->subdirectory || !icons->subdirectory)
        return format_error("no icon group");
    auto group_list = directory_entries(*image, groups->offset);
    if (!group_list)
        return group_list.error();
    if (group_list->empty())
        return format_error("no icon group");
    // Only the first group is used, following first entries down to its data.
    auto group = first_data(*image, group_list->front());
    if (!group)
        return group.error();
    if (group->size() < 6)
        return format_error("icon group cut short");

    // Group entries are 14 bytes. Their last two bytes, at 12, are the id of the image resource.
    auto chosen = largest_square_entry(*group, 14);
    if (!chosen)
        return format_error("no square icon");
    std::uint16_t chosen_id = u16(*group, 6 + *chosen * 14 + 12);

    auto icon_list = directory_entries(*image, icons->offset);
    if (!icon_list)
        return icon_list.error();
    auto icon = find_entry(*icon_list, chosen_id);
    if (!icon)
        return format_error("icon image missing");
    return first_data(*image, *icon);
}

Result<std::vector<std::uint8_t>> largest_icon_file_image(std::string const& path)
{
    constexpr std::size_t entry_size = 16;
    auto file = FileReader::open(path);
    if (!file)
        return file.error();
    auto length = file->size();
    if (!length)
        return length.error();
    std::vector<std::uint8_t> header(6);
    // The 6-byte header must have a zero first word and 1 as its second. Its third word counts the
    // entries.
    if (*length < header.size() || !file->read_exact(0, header).ok() || u16(header, 0) != 0 || u16(header, 2) != 1)
        return Error { 0, "not an icon file" };
    // The directory is read again from offset 0 with its header, so largest_square_entry sees the
    // same layout as a group resource.
    std::vector<std::uint8_t> directory(6 + u16(header, 4) * entry_size);
    if (directory.size() > *length || !file->read_exact(0, directory).ok())
        return Error { 0, "icon file cut short" };
    auto chosen = largest_square_entry(directory, entry_size);
    if (!chosen)
        return Error { 0, "no square icon" };
    std::span<std::uint8_t const> e(directory.data() + 6 + *chosen * entry_size, entry_size);
    // File entries are 16 bytes, with the image's byte size at 8 and file offset at 12. 64-bit
    // arithmetic keeps offset plus size from wrapping.
    std::uint64_t size = u32(e, 8);
    std::uint64_t offset = u32(e, 12);
    if (size == 0 || size > largest_resource || offset + size > *length)
        return Error { 0, "icon image outside the file" };
    std::vector<std::uint8_t> image(size);
    if (auto read = file->read_exact(offset, image); !read)
        return read.error();
    return image;
}

bool is_png_image(std::vector<std::uint8_t> const& image)
{
    static constexpr std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    return image.size() >= 8 && std::equal(std::begin(signature), std::end(signature), image.begin());
}

// True for a 1-bit bitmap whose palette, found right after the header, starts with the
// black_then_white entries. The check on the size also keeps the subtraction from wrapping.
bool is_monochrome_icon_dib(std::vector<std::uint8_t> const& image)
{
    if (image.size() < 40 || u16(image, 14) != 1)
        return false;
    std::size_t palette_at = u32(image, 0);
    static constexpr std::uint8_t black_then_white[] = { 0, 0, 0, 0, 255, 255, 255, 0 };
    return palette_at <= image.size() - sizeof black_then_white
        && std::equal(std::begin(black_then_white), std::end(black_then_white), image.begin() + static_cast<std::ptrdiff_t>(palette_at));
}

Result<IconPixels> decode_icon_dib(std::vector<std::uint8_t> const& image)
{
    if (image.size() < 40)
        return format_error("bitmap header cut short");
    std::uint32_t header_size = u32(image, 0);
    auto width = static_cast<std::int32_t>(u32(image, 4));
    auto stacked_height = static_cast<std::int32_t>(u32(image, 8));
    int bits = u16(image, 14);
    std::uint32_t compression = u32(image, 16);
    std::uint32_t colours_used = u32(image, 32);
    // The height covers the colour rows and the mask rows.
    std::int32_t height = stacked_height / 2;
    if (header_size < 40 || header_size > image.size() || compression != 0 || width <= 0 || height <= 0
        || width > largest_icon_side || height > largest_icon_side)
        return format_error("unsupported bitmap");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return format_error("unsupported bit depth");

    // Depths up to 8 use a palette of colours_used entries, or 2^bits when that field is 0, with 4
    // bytes per entry.
    std::size_t palette_size = bits <= 8 ? (colours_used ? colours_used : 1u << bits) : 0;
    if (palette_size > 256)
        return format_error("palette too large");
    std::size_t palette_at = header_size;
    std::size_t rows_at = palette_at + palette_size * 4;
    // Rows are padded to 4 bytes: width 16 at 4 bits gives (64 + 31) / 32 * 4 = 8 bytes.
    std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    if (rows_at + stride * height > image.size())
        return format_error("bitmap rows cut short");

    // The output is top-down BGRA and starts zeroed. The mask rows after the colour rows are not
    // read.
    IconPixels pixels { width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4) };
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom to top.
        std::uint8_t const* row = image.data() + rows_at + stride * (height - 1 - y);
        std::uint8_t* out = pixels.bgra.data() + std::size_t(y) * width * 4;
        for (std::int32_t x = 0; x < width; ++x, out += 4) {
            if (bits == 32) {
                std::copy_n(row + x * 4, 4, out);
            } else if (bits == 24) {
                std::copy_n(row + x * 3, 3, out);
                out[3] = 0;
            } else {
                std::size_t bit = std::size_t(x) * bits;
                // Pixels are packed from the high bits: at 4 bits, x = 0 shifts by 4 (high nibble)
                // and x = 1 by 0 (low nibble).
                unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past the palette leaves the pixel zeroed. Paletted and 24-bit pixels
                // get alpha 0.
                if (index < palette_size)
                    std::copy_n(image.data() + palette_at + index * 4, 3, out);
                out[3] = 0;
            }
        }
    }
    return pixels;
}

}
