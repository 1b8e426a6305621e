/*
 * Follows the pointer at offset 0x3C of an MZ file to its PE signature and reads the two-byte
 * subsystem field after it; every read goes through the caller's file cache.
 */
#include "catalogue/console_executable.h"

#include <array>
#include <cstdint>

namespace vantrel {

namespace {

constexpr std::uint64_t pe_offset_field = 0x3C;
constexpr std::uint64_t subsystem_after_signature = 92;
constexpr std::uint16_t console_subsystem = 3;

}

bool is_console_executable(platform::FileCache& files, std::string const& path)
{
    auto read = [&](std::uint64_t offset, std::span<std::uint8_t> bytes) { return files.read(path, offset, bytes).ok(); };

    std::array<std::uint8_t, 2> magic {};
    if (!read(0, magic) || magic[0] != 'M' || magic[1] != 'Z')
        return false;

    std::array<std::uint8_t, 4> offset_bytes {};
    if (!read(pe_offset_field, offset_bytes))
        return false;
    // The pointer is a little-endian 32-bit value; the top byte is widened first so its shift
    // cannot overflow an int.
    std::uint64_t pe_offset = offset_bytes[0] | (offset_bytes[1] << 8) | (offset_bytes[2] << 16)
        | (static_cast<std::uint64_t>(offset_bytes[3]) << 24);

    std::array<std::uint8_t, 4> signature {};
    if (!read(pe_offset, signature) || signature != std::array<std::uint8_t, 4> { 'P', 'E', 0, 0 })
        return false;

    std::array<std::uint8_t, 2> subsystem {};
    // 92 bytes past the signature: 4 of signature, 20 of the file header, then 68 into the
    // optional header, where PE32 and PE32+ both keep the subsystem.
    if (!read(pe_offset + subsystem_after_signature, subsystem))
        return false;
    return (subsystem[0] | (subsystem[1] << 8)) == console_subsystem;
}

}
