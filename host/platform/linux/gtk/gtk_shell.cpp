#include "platform/shell.h"

#include "platform/linux/gtk/asset_scheme.h"
#include "platform/linux/gtk/automation.h"
#include "platform/linux/gtk/end_requests.h"
#include "platform/linux/gtk/glib_log_route.h"
#include "platform/linux/gtk/gtk_app.h"
#include "support/fail_fast.h"

#include <cstdlib>

namespace vantrel::platform {

namespace {

void set_default_window_icon(std::span<std::uint8_t const> rgba)
{
    if (rgba.size() != 32 * 32 * 4)
        return;
    GdkPixbuf* icon = gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, 32, 32, 32 * 4, nullptr, nullptr);
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
}

bool has_render_device()
{
    GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
    if (!devices)
        return false;
    bool found = false;
    while (char const* name = g_dir_read_name(devices)) {
        if (g_str_has_prefix(name, "renderD"))
            found = true;
    }
    g_dir_close(devices);
    return found;
}

// Under a driver the windows wait for its session, so that their first loads belong to it; a driver
// that never comes still gets them after this long.
constexpr guint automation_wait_seconds = 30;

struct ReadyStep {
    GtkShellApp& app;
    bool done = false;
};

gboolean on_ready(gpointer data)
{
    auto& step = *static_cast<ReadyStep*>(data);
    if (step.done)
        return G_SOURCE_REMOVE;
    step.done = true;
    if (auto started = step.app.start(); !started)
        fail_fast("Failed to setup app: " + started.error().message);
    return G_SOURCE_REMOVE;
}

}

Result<int> run_shell(ShellConfig config)
{
    route_glib_log_records();
    // Without a GPU the DMA-BUF renderer only costs memory: the shared web process takes less than
    // half as much without it. A value the user set stays.
    if (!has_render_device())
        setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    // No application name of its own: GDK would title its hidden leader window with it, and the
    // main window's title must stay the only "Vantrel" on the display.
    g_set_prgname("vantrel");
    if (!gtk_init_check(nullptr, nullptr)) {
        char const* display = std::getenv("DISPLAY");
        return Error { 0, std::string("cannot open display \"") + (display ? display : "") + "\"" };
    }
    set_default_window_icon(config.window_icon);

    WebKitWebContext* context = webkit_web_context_get_default();
    register_asset_scheme(context, config.assets);

    bool automation = automation_requested();
    auto running = config.running;
    GtkShellApp app(std::move(config), context, automation);
    send_end_requests_to(app);
    if (running)
        running(&app);

    ReadyStep ready { app };
    if (automation) {
        allow_automation(context, app, [&ready] { g_idle_add(on_ready, &ready); });
        g_timeout_add_seconds(automation_wait_seconds, on_ready, &ready);
    } else {
        g_idle_add(on_ready, &ready);
    }
    gtk_main();
    end_at_once_on_further_requests();
    // The tray menu's answer to the click on Quit is still queued; the process ends right after.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    int code = app.exit_code();
    if (running)
        running(nullptr);
    return code;
}

}
