/*
 * Wraps one GTK top-level window holding one WebKit view and its user content manager. The
 * constructor builds both from the spec, connects window and view signals to static handlers that
 * receive this object as user data, and starts the first-paint watch. The destructor disconnects
 * those handlers before it destroys the window. m_geometry is updated from configure and
 * window-state events, so current_state can report the last normal size and position while the
 * window is maximized, fullscreen or hidden. Closes from the title bar, the page or request_close
 * all pass through the close hook, which can refuse them.
 */
#include "platform/linux/gtk/gtk_window.h"

#include "platform/linux/gtk/first_paint.h"
#include "platform/linux/gtk/navigation_policy.h"

#include <gdk/gdkx.h>

namespace vantrel::platform {

GtkShellWindow::GtkShellWindow(WindowSpec const& spec, WebViewSettings const& settings, CloseHook hook)
    : m_label(spec.label)
    , m_close_hook(std::move(hook))
{
    m_window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    // Sinks the floating reference so this object holds its own reference, released in the
    // destructor.
    g_object_ref_sink(m_window);
    gtk_window_set_title(m_window, spec.title.c_str());
    gtk_window_set_decorated(m_window, spec.decorated);
    gtk_window_set_keep_above(m_window, spec.always_on_top);
    gtk_window_set_skip_taskbar_hint(m_window, spec.skip_taskbar);
    // One spec flag sets both the taskbar hint and the pager hint.
    gtk_window_set_skip_pager_hint(m_window, spec.skip_taskbar);
    gtk_window_set_default_size(m_window, spec.width, spec.height);
    gtk_window_set_resizable(m_window, spec.resizable);
    if (spec.transparent) {
        GdkScreen* screen = gtk_window_get_screen(m_window);
        // Without an RGBA visual the screen's default visual stays.
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen))
            gtk_widget_set_visual(GTK_WIDGET(m_window), visual);
        gtk_widget_set_app_paintable(GTK_WIDGET(m_window), TRUE);
    }

    m_content = webkit_user_content_manager_new();
    // A related view takes the web process, and the automation control, of the view it is related to.
    gpointer view = settings.related
        ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", settings.related, "user-content-manager", m_content, nullptr)
        : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", settings.context, "user-content-manager", m_content,
            "is-controlled-by-automation", settings.controlled_by_automation, nullptr);
    // Held by us as well, so that it outlives a window the user closed until we let go.
    m_view = WEBKIT_WEB_VIEW(g_object_ref_sink(view));
    if (spec.transparent) {
        GdkRGBA clear { 0, 0, 0, 0 };
        // A fully transparent view background lets the RGBA window show through.
        webkit_web_view_set_background_color(m_view, &clear);
    }
    // A window that cannot be resized takes the size of its content.
    if (!spec.resizable)
        gtk_widget_set_size_request(GTK_WIDGET(m_view), spec.width, spec.height);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    gtk_widget_show(GTK_WIDGET(m_view));
    // A window created hidden still exists on the display, so the desktop can find it by title.
    gtk_widget_realize(GTK_WIDGET(m_window));
    refuse_foreign_navigation(m_view, settings.link_opener ? LinkOpener::Desktop : LinkOpener::Off);

    m_geometry.width = spec.width;
    m_geometry.height = spec.height;
    m_geometry.decorated = spec.decorated;
    // Starts hidden; current_state asks GTK for the real visibility anyway.
    m_geometry.visible = false;

    g_signal_connect(m_window, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(m_window, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(m_window, "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(on_load_failed), this);
    // The first paint, or a failed load, marks the first page as shown, which releases the app's
    // next held page.
    m_paint_watch = watch_first_paint(m_content, [this] { mark_first_page_shown(); });
    g_signal_connect(m_view, "close", G_CALLBACK(on_view_close), this);
}

GtkShellWindow::~GtkShellWindow()
{
    // Handlers are disconnected before the destroy, so destroying the window here does not call
    // back into an object being torn down.
    if (m_window) {
        g_signal_handlers_disconnect_by_data(m_window, this);
        g_signal_handlers_disconnect_by_data(m_view, this);
        // Disconnecting also frees the heap-held first-paint callback through its destroy notify.
        g_signal_handler_disconnect(m_content, m_paint_watch);
        gtk_widget_destroy(GTK_WIDGET(m_window));
        g_object_unref(m_window);
    }
    // The view and content manager hold references of their own, so they are released after the
    // window.
    g_object_unref(m_view);
    g_object_unref(m_content);
}

void GtkShellWindow::load(std::string const& uri)
{
    webkit_web_view_load_uri(m_view, uri.c_str());
}

Result<void> GtkShellWindow::show()
{
    gtk_widget_show(GTK_WIDGET(m_window));
    return {};
}

Result<void> GtkShellWindow::hide()
{
    gtk_widget_hide(GTK_WIDGET(m_window));
    return {};
}

Result<void> GtkShellWindow::center()
{
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(m_window));
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(m_window));
    GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native) : gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return Error { 0, "no monitor to centre on" };
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0;
    int height = 0;
    gtk_window_get_size(m_window, &width, &height);
    // Example: an 800x600 window on a 1920x1080 work area at 0,0 is moved to 560,240.
    gtk_window_move(m_window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
    return {};
}

Result<void> GtkShellWindow::focus()
{
    // A window manager that guards against focus stealing takes a current X time as a user's request.
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(m_window));
    if (native && GDK_IS_X11_WINDOW(native))
        gtk_window_present_with_time(m_window, gdk_x11_get_server_time(native));
    else
        gtk_window_present(m_window);
    return {};
}

Result<bool> GtkShellWindow::is_visible() const
{
    return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(m_window)));
}

void GtkShellWindow::apply_state(WindowState const& state)
{
    gtk_window_set_decorated(m_window, state.decorated);
    gtk_window_move(m_window, state.x, state.y);
    // A zero or negative size keeps the current size; position and decoration are always applied.
    if (state.width > 0 && state.height > 0)
        gtk_window_resize(m_window, state.width, state.height);
    if (state.maximized)
        gtk_window_maximize(m_window);
    if (state.fullscreen)
        gtk_window_fullscreen(m_window);
    // The stored geometry is replaced whole and stays that way until the next configure or
    // window-state event.
    m_geometry = state;
}

WindowState GtkShellWindow::current_state() const
{
    WindowState state = m_geometry;
    state.visible = gtk_widget_get_visible(GTK_WIDGET(m_window));
    state.decorated = gtk_window_get_decorated(m_window);
    // While maximized, fullscreen or hidden, the last normal position and size from m_geometry
    // stand, so the saved state restores the normal window.
    if (state.visible && !state.maximized && !state.fullscreen) {
        gtk_window_get_position(m_window, &state.x, &state.y);
        gtk_window_get_size(m_window, &state.width, &state.height);
    }
    return state;
}

void GtkShellWindow::request_close()
{
    WindowEvent event { WindowEvent::Kind::CloseRequested };
    if (m_close_hook)
        m_close_hook(*this, event);
    // Unlike a title-bar close, this destroys the window directly, which runs on_destroy and
    // on_destroyed.
    if (!event.close_refused)
        gtk_widget_destroy(GTK_WIDGET(m_window));
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto& window = *static_cast<GtkShellWindow*>(self);
    WindowEvent event { WindowEvent::Kind::CloseRequested };
    if (window.m_close_hook)
        window.m_close_hook(window, event);
    // TRUE stops GTK's default handler, which would otherwise destroy the window.
    return event.close_refused;
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer self)
{
    auto& window = *static_cast<GtkShellWindow*>(self);
    WindowEvent event { WindowEvent::Kind::Destroyed };
    if (window.m_close_hook)
        window.m_close_hook(window, event);
    if (window.on_destroyed)
        window.on_destroyed();
}

gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self)
{
    auto& window = *static_cast<GtkShellWindow*>(self);
    // While maximized or fullscreen, the normal size and position are not overwritten.
    if (!window.m_geometry.maximized && !window.m_geometry.fullscreen) {
        gtk_window_get_position(window.m_window, &window.m_geometry.x, &window.m_geometry.y);
        gtk_window_get_size(window.m_window, &window.m_geometry.width, &window.m_geometry.height);
    }
    return FALSE;
}

gboolean GtkShellWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    auto& window = *static_cast<GtkShellWindow*>(self);
    window.m_geometry.maximized = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
    window.m_geometry.fullscreen = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
    // FALSE lets other handlers see the event as well.
    return FALSE;
}

void GtkShellWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent load_event, gpointer self)
{
    auto& window = *static_cast<GtkShellWindow*>(self);
    // Only a committed load sets the URI that the bridge's caller reads, so a page still being
    // requested never appears there.
    if (load_event != WEBKIT_LOAD_COMMITTED)
        return;
    char const* uri = webkit_web_view_get_uri(view);
    window.m_committed_uri = uri ? uri : "";
}

gboolean GtkShellWindow::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self)
{
    // A failed load counts as shown so the pages held behind it still load.
    static_cast<GtkShellWindow*>(self)->mark_first_page_shown();
    return FALSE;
}

void GtkShellWindow::mark_first_page_shown()
{
    // Both a paint and a failed load can arrive; only the first calls on_first_page_shown.
    if (m_first_page_shown)
        return;
    m_first_page_shown = true;
    if (on_first_page_shown)
        on_first_page_shown();
}

void GtkShellWindow::on_view_close(WebKitWebView*, gpointer self)
{
    // A page calling window.close() goes through the same close hook as the title bar.
    static_cast<GtkShellWindow*>(self)->request_close();
}

}
