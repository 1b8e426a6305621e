#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel::fixture {

// Stands for the absolute path of the samples folder in the hive templates; replaced when the hive
// files are written for a run (scripts/sample_registry.sh).
inline constexpr std::string_view samples_folder_placeholder = "@SAMPLES@";

// The sample catalogue that ./run shows on a machine without a hive, made from the catalogue's test
// fixtures: install folders (installs/) with small program images, their icons and some data, and
// the hive templates HKEY_LOCAL_MACHINE.reg.in and HKEY_CURRENT_USER.reg.in that name them.
void write_sample_catalogue(std::filesystem::path const& folder);

}
