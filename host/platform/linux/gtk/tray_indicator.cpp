/*
 * Shows a tray icon through AppIndicator, with a GTK menu built from the spec's items. Each menu
 * item's activate signal carries a MenuItemBinding that calls the spec's on_menu_event with the
 * app and the item's id. The icon's RGBA pixels are encoded as a PNG into a folder under the
 * user's runtime directory, which becomes the indicator's icon theme path. Native owns the spec,
 * the menu, the indicator and the bindings together, so each binding's pointer into the spec stays
 * valid as long as the menu does.
 */
#include "platform/linux/gtk/tray_indicator.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vantrel::platform {

namespace {

// The file name, without extension, that is looked up in the icon theme path set in create.
constexpr char const* icon_name = "vantrel-tray";

// Each binding is kept behind its own unique_ptr so that the address given to the signal stays put
// as the vector grows.
struct MenuItemBinding {
    ShellApp* app;
    TrayMenuHandler const* handler;
    std::string id;
};

// AppIndicator takes its image from a themed icon folder, so the icon is written there as a PNG.
std::string write_icon(TrayIconSpec const& spec)
{
    // Rejects pixel data whose length is not width * height * 4; for example, 16x16 needs 1024
    // bytes. In that case the tray shows no image.
    if (spec.rgba.size() != static_cast<std::size_t>(spec.width) * spec.height * 4)
        return {};
    // The pixbuf wraps spec.rgba without copying it and is released right after encoding.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(spec.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, spec.width,
        spec.height, spec.width * 4, nullptr, nullptr);
    gchar* png = nullptr;
    gsize png_size = 0;
    bool encoded = gdk_pixbuf_save_to_buffer(pixbuf, &png, &png_size, "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    if (!encoded)
        return {};
    // The folder is returned, not the file, because the indicator takes a theme path plus an icon
    // name.
    gchar* folder = g_build_filename(g_get_user_runtime_dir(), "com.pellucor.vantrel", "tray", nullptr);
    std::string result;
    // The folder is created owner-only (0700). If creating it or writing the file fails, the
    // result stays empty.
    if (g_mkdir_with_parents(folder, 0700) == 0) {
        gchar* file = g_strconcat(folder, G_DIR_SEPARATOR_S, icon_name, ".png", nullptr);
        if (g_file_set_contents(file, png, static_cast<gssize>(png_size), nullptr))
            result = folder;
        g_free(file);
    }
    g_free(folder);
    g_free(png);
    return result;
}

// data is the MenuItemBinding connected in create, and its handler points at the on_menu_event
// held in Native's spec.
void on_item_activate(GtkMenuItem*, gpointer data)
{
    auto const& binding = *static_cast<MenuItemBinding*>(data);
    (*binding.handler)(*binding.app, TrayMenuEvent { binding.id });
}

}

struct TrayIndicator::Native {
    TrayIconSpec spec;
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;
    std::vector<std::unique_ptr<MenuItemBinding>> bindings;

    // Native holds one reference to each object: the menu through ref_sink, and the indicator
    // through app_indicator_new's return.
    ~Native()
    {
        if (indicator)
            g_object_unref(indicator);
        if (menu)
            g_object_unref(menu);
    }
};

TrayIndicator::TrayIndicator(std::unique_ptr<Native> native)
    : m_native(std::move(native))
{
}

TrayIndicator::~TrayIndicator() = default;

Result<std::unique_ptr<TrayIndicator>> TrayIndicator::create(ShellApp& app, TrayIconSpec spec)
{
    auto native = std::make_unique<Native>();
    native->spec = std::move(spec);

    native->menu = gtk_menu_new();
    // Sinks the floating reference so that Native owns the menu, which is released in ~Native.
    g_object_ref_sink(native->menu);
    for (auto const& item : native->spec.menu) {
        GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
        // An early return destroys native, which unrefs the partly built menu.
        if (!widget)
            return Error { 0, "failed to create the tray menu item " + item.id };
        gtk_widget_set_sensitive(widget, item.enabled);
        auto& binding = native->bindings.emplace_back(
            std::make_unique<MenuItemBinding>(MenuItemBinding { &app, &native->spec.on_menu_event, item.id }));
        g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), binding.get());
        gtk_menu_shell_append(GTK_MENU_SHELL(native->menu), widget);
    }
    gtk_widget_show_all(native->menu);

    // The id carries the process id so that two running copies get separate indicators.
    auto id = "com.pellucor.vantrel-" + std::to_string(getpid());
    // The icon name stays empty until write_icon succeeds.
    native->indicator = app_indicator_new(id.c_str(), "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!native->indicator)
        return Error { 0, "failed to create the tray icon" };
    // An image the tray cannot take leaves the icon without one; that is no error.
    auto folder = write_icon(native->spec);
    if (!folder.empty()) {
        app_indicator_set_icon_theme_path(native->indicator, folder.c_str());
        app_indicator_set_icon_full(native->indicator, icon_name, "Vantrel");
    }
    app_indicator_set_menu(native->indicator, GTK_MENU(native->menu));
    app_indicator_set_status(native->indicator, APP_INDICATOR_STATUS_ACTIVE);
    return std::unique_ptr<TrayIndicator>(new TrayIndicator(std::move(native)));
}

}
