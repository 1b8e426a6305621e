// Build tool: compresses every file of the interface bundle with Brotli and writes the asset table
// as a C++ source that embeds the streams with .incbin.
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as empty.
std::vector<unsigned char> read_file(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Backslash-escapes backslashes and double quotes for a C string literal.
std::string escape(std::string const& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

}

int main(int argc, char** argv)
{
    // Exits with 2 for wrong usage, and with 1 for a missing bundle or failed compression.
    if (argc != 4) {
        std::cerr << "usage: embed_assets BUNDLE_DIR OUTPUT_CPP BLOB_DIR\n";
        return 2;
    }
    fs::path bundle = argv[1];
    fs::path output = argv[2];
    fs::path blobs = argv[3];
    if (!fs::is_directory(bundle)) {
        std::cerr << "embed_assets: not a folder: " << bundle << "\n";
        return 1;
    }
    // The blob folder is created up front so the per-asset writes below have a place to go.
    fs::create_directories(blobs);

    std::vector<fs::path> files;
    for (auto const& entry : fs::recursive_directory_iterator(bundle)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Sorting fixes the asset numbering and table order across runs, since directory iteration
    // order is unspecified.
    std::sort(files.begin(), files.end());

    // The table compiles for ELF and for PE (a cross build embeds this machine's table); COFF has no
    // section stack to return with, and top-level assembly starts in the text section there.
    std::string source = "#include \"manifest/asset_table.h\"\n\n#include <array>\n\n"
                         "#if defined(_WIN32)\n"
                         "#define VANTREL_ASSET_SECTION \".section .rdata,\\\"dr\\\"\\n\"\n"
                         "#define VANTREL_ASSET_SECTION_END \".text\\n\"\n"
                         "#else\n"
                         "#define VANTREL_ASSET_SECTION \".section .rodata\\n\"\n"
                         "#define VANTREL_ASSET_SECTION_END \".previous\\n\"\n"
                         "#endif\n\n";
    std::string entries;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto bytes = read_file(files[i]);
        // The buffer holds Brotli's worst-case bound plus slack; compressed_size goes in as the
        // capacity and comes back as the stream length.
        std::vector<unsigned char> compressed(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
        std::size_t compressed_size = compressed.size();
        if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &compressed_size, compressed.data())) {
            std::cerr << "embed_assets: compression failed: " << files[i] << "\n";
            return 1;
        }
        // Each stream gets its own blob file named by its index, which the generated assembly
        // pulls in with .incbin.
        fs::path blob = blobs / ("asset" + std::to_string(i) + ".br");
        std::ofstream(blob, std::ios::binary).write(reinterpret_cast<char const*>(compressed.data()), static_cast<std::streamsize>(compressed_size));

        std::string symbol = "vantrel_asset_" + std::to_string(i);
        source += "extern \"C\" unsigned char const " + symbol + "[];\n";
        // The path is escaped twice: once for the assembler's quoted string and once for the C++
        // string literal that carries the assembly.
        source += "__asm__(VANTREL_ASSET_SECTION \".balign 16\\n.global " + symbol + "\\n" + symbol + ":\\n.incbin \\\"" + escape(escape(fs::absolute(blob).string())) + "\\\"\\n\" VANTREL_ASSET_SECTION_END);\n";
        // Keys are the bundle-relative path with forward slashes and a leading slash, the form
        // asset_key produces.
        std::string key = "/" + fs::relative(files[i], bundle).generic_string();
        // Each entry holds the path, the compressed span (symbol and length) and the decoded size,
        // the three AssetEntry fields in order.
        entries += "    { \"" + escape(key) + "\", { " + symbol + ", " + std::to_string(compressed_size) + " }, " + std::to_string(bytes.size()) + " },\n";
    }
    source += "\nnamespace vantrel {\n\nnamespace {\n\nstd::array<AssetEntry, " + std::to_string(files.size()) + "> const entries { {\n" + entries + "} };\n\n}\n\n";
    source += "std::span<AssetEntry const> asset_entries()\n{\n    return entries;\n}\n\n}\n";

    std::string tmp = output.string() + ".tmp";
    std::ofstream(tmp) << source;
    fs::rename(tmp, output);
    return 0;
}
