/*
 * Declares a toplevel GTK window that holds one WebKit web view and implements the shell's window
 * interface over it. The static handlers take the window itself as their user-data pointer, so
 * each GTK or WebKit signal reaches the instance that connected it. Page loading is followed
 * through the committed address and the first-page flag, whose change is announced through
 * on_first_page_shown. The close hook given at construction receives this window and the close
 * event.
 */
#pragma once

#include "platform/shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace vantrel::platform {

// Options a view is created with; context is the WebKit web context the new view belongs to.
struct WebViewSettings {
    WebKitWebContext* context;
    // Shares the web process of this view when set.
    WebKitWebView* related;
    bool controlled_by_automation;
    bool link_opener;
};

// A toplevel GTK window holding one web view.
class GtkShellWindow final : public ShellWindow {
public:
    using CloseHook = std::function<void(GtkShellWindow&, WindowEvent&)>;

    // The hook is stored in m_close_hook and later called with this window and the event of a
    // close request.
    GtkShellWindow(WindowSpec const& spec, WebViewSettings const& settings, CloseHook hook);
    ~GtkShellWindow() override;

    std::string_view label() const override { return m_label; }
    Result<void> show() override;
    Result<void> hide() override;
    Result<void> center() override;
    Result<void> focus() override;
    Result<bool> is_visible() const override;

    // The GTK and WebKit objects returned here stay owned by the window; no reference is taken for
    // the caller.
    GtkWindow* gtk_window() const { return m_window; }
    WebKitWebView* web_view() const { return m_view; }
    WebKitUserContentManager* content_manager() const { return m_content; }
    std::string const& committed_uri() const { return m_committed_uri; }

    void load(std::string const& uri);
    bool first_page_shown() const { return m_first_page_shown; }
    void apply_state(WindowState const& state) override;
    WindowState current_state() const override;

    // Called once GTK has destroyed the window.
    std::function<void()> on_destroyed;
    // Called once the view's first page has drawn its first content, or loaded or failed without any.
    std::function<void()> on_first_page_shown;

private:
    // Signal trampolines: self is the GtkShellWindow that was passed as user data when the signal
    // was connected.
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
    static void on_view_close(WebKitWebView*, gpointer self);
    void mark_first_page_shown();
    void request_close();

    std::string m_label;
    GtkWindow* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    CloseHook m_close_hook;
    std::string m_committed_uri;
    bool m_first_page_shown = false;
    unsigned long m_paint_watch = 0;
    WindowState m_geometry;
};

}
