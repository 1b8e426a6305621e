/*
 * Builds the app's fixed manifest, with one 800 x 600 main window and the default icon, and
 * decides which commands a page may invoke.
 */
#include "manifest/manifest.h"

#include "manifest/app_icon.h"
#include "commands/command_table.h"

namespace vantrel {

namespace {

constexpr std::array<WindowConfig, 1> windows { {
    { main_window_label, "index.html", "Vantrel", 800, 600 },
} };

}

Manifest build_manifest()
{
    return Manifest {
        AppIdentity { "Vantrel", "0.1.0", 0, 1, 0, "com.pellucor.vantrel" },
        windows,
        default_window_icon_rgba(),
    };
}

// All three must hold: a known command, the main or launcher window, and a page loaded from the
// asset table.
bool admits_command(std::string_view command, std::string_view window_label, PageOrigin origin)
{
    if (!find_command(command))
        return false;
    if (window_label != main_window_label && window_label != launcher_window_label)
        return false;
    return origin == PageOrigin::AssetTable;
}

}
