/*
 * Describes the shell's windows and tray and runs the one-time setup. Each manifest window entry
 * becomes a window spec, and the launcher gets a fixed spec. Setup builds the tray icon from the
 * manifest's default icon and then runs the windowless setup. After that it creates the launcher
 * window and the hot key. Only the tray's failure is returned.
 */
#include "shell/setup.h"

#include "support/fail_fast.h"
#include "shell/host_setup.h"
#include "shell/window_handlers.h"

namespace vantrel {

std::vector<platform::WindowSpec> manifest_window_specs(Manifest const& manifest)
{
    std::vector<platform::WindowSpec> specs;
    for (auto const& config : manifest.windows) {
        platform::WindowSpec spec;
        spec.label = std::string(config.label);
        spec.page = std::string(config.page);
        spec.title = std::string(config.title);
        spec.width = config.width;
        spec.height = config.height;
        specs.push_back(std::move(spec));
    }
    return specs;
}

platform::WindowSpec launcher_window_spec()
{
    platform::WindowSpec spec;
    spec.label = std::string(launcher_window_label);
    spec.page = std::string(launcher_page);
    spec.title = "Vantrel Launcher";
    spec.width = 600;
    spec.height = 380;
    spec.resizable = false;
    spec.visible = false;
    spec.transparent = true;
    spec.decorated = false;
    spec.always_on_top = true;
    spec.skip_taskbar = true;
    return spec;
}

std::vector<platform::TrayMenuItem> tray_menu_items()
{
    platform::TrayMenuItem quit { "quit", "Quit", true };
    platform::TrayMenuItem show { "show", "Show", true };
    return { show, quit };
}

Result<void> setup(platform::ShellApp& app, HostState& state, Manifest const& manifest)
{
    // An empty icon goes to fail_fast instead of the returned error.
    if (manifest.default_window_icon.empty())
        fail_fast("default window icon");
    platform::TrayIconSpec tray;
    tray.rgba = manifest.default_window_icon;
    // The tray is given a fixed 32 x 32 size whatever the icon's byte count.
    tray.width = 32;
    tray.height = 32;
    tray.menu = tray_menu_items();
    tray.on_menu_event = on_tray_menu_event;
    tray.on_icon_event = on_tray_icon_event;
    // Returning here skips the log, the usage store, the launcher and the hot key.
    if (auto created = app.create_tray_icon(std::move(tray)); !created)
        return created.error();

    // Comes after the tray, so a tray failure leaves the store unloaded.
    run_windowless_setup(state, manifest.identity);

    (void)app.create_window(launcher_window_spec());
    (void)app.register_hot_key(hot_key_text);
    return {};
}

}
