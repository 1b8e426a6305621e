#pragma once

#include "platform/shell.h"

#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace vantrel::platform {

inline constexpr std::string_view asset_scheme = "vantrel";
inline constexpr std::string_view asset_origin = "vantrel://app";

// "index.html?view=launcher" -> "vantrel://app/index.html?view=launcher".
std::string page_uri(std::string_view page);

// True for an address served from the asset table.
bool is_asset_uri(std::string_view uri);

// Serves the asset table under the scheme, registered secure and CORS-enabled.
void register_asset_scheme(WebKitWebContext* context, std::function<std::optional<PageAsset>(std::string_view)> assets);

}
