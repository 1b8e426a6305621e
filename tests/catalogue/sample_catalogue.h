#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel::fixture {

// Stands in the hive templates for the absolute path of the folder that one start's copy of the
// sample catalogue is made in (scripts/sample_catalogue.sh).
inline constexpr std::string_view samples_folder_placeholder = "@SAMPLES@";

// The sample catalogue that ./run shows on a machine without a hive, made from the catalogue's test
// fixtures: install folders (installs/) with their icons and some data, the list of the sample
// programs that go into them (programs.list), what the samples left in the user's profile
// (profile/), and the hive templates HKEY_LOCAL_MACHINE.reg.in and HKEY_CURRENT_USER.reg.in that
// name them.
void write_sample_catalogue(std::filesystem::path const& folder);

}
