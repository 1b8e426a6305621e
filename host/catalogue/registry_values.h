#pragma once

#include "platform/registry.h"

#include <optional>
#include <string>

namespace vantrel {

// The text of a REG_SZ, REG_EXPAND_SZ (unexpanded) or REG_MULTI_SZ (strings joined by line feeds)
// value; none for any other type.
std::optional<std::string> registry_text(platform::RegistryValue const& value);

// A DWORD of either byte order, exactly 4 bytes, equal to 1.
bool is_system_component(platform::RegistryValue const& value);

// The named value as trimmed text; none when missing, unreadable or not a text type.
std::optional<std::string> read_trimmed_text(platform::RegistryKey const& key, std::string_view name);

}
