#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel {

struct AppIdentity {
    std::string_view product_name;
    std::string_view version;
    int version_major;
    int version_minor;
    int version_patch;
    std::string_view identifier;
};

struct WindowConfig {
    std::string_view label;
    std::string_view page;
    std::string_view title;
    int width;
    int height;
};

// Where a calling page was loaded from, as the shell saw it commit.
enum class PageOrigin {
    AssetTable,
    Other,
};

struct Manifest {
    AppIdentity identity;
    std::span<WindowConfig const> windows;
    // 32 x 32 straight-alpha RGBA, rows top to bottom.
    std::span<std::uint8_t const> default_window_icon;
};

Manifest build_manifest();

// The grant: the program's 16 commands, for the windows `main` and `launcher`, from local pages only.
bool admits_command(std::string_view command, std::string_view window_label, PageOrigin origin);

inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view launcher_window_label = "launcher";

}
