#pragma once

#include "platform/linux/gtk/gtk_window.h"
#include "platform/linux/gtk/hot_key_x11.h"
#include "platform/linux/gtk/tray_indicator.h"
#include "platform/shell.h"

#include <memory>
#include <vector>

namespace vantrel::platform {

// The running GTK application: its windows by label, tray icon, hot key and window-state facility.
class GtkShellApp final : public ShellApp {
public:
    GtkShellApp(ShellConfig config, WebKitWebContext* context, bool automation);
    ~GtkShellApp() override;

    ShellWindow* window(std::string_view label) override;
    std::vector<ShellWindow*> windows() override;
    Result<void> create_window(WindowSpec const& spec) override;
    Result<void> create_tray_icon(TrayIconSpec spec) override;
    Result<void> register_hot_key(std::string_view shortcut) override;
    void exit(int code) override;
    void emit(std::string_view event, std::string payload_json) override;

    // The shell's ready step: the configured windows, then setup.
    Result<void> start();
    int exit_code() const { return m_exit_code; }

    ShellConfig const& config() const { return m_config; }

    // The web views of our windows in creation order, for an automation session.
    WebKitWebView* automation_view(std::size_t index);

private:
    GtkShellWindow* find(std::string_view label) const;
    Result<void> create_configured_windows();
    // Windows' first pages load one after another, in creation order: the web process they share
    // then draws the first window's page (the main window's) before it starts on the next.
    void load_in_turn(GtkShellWindow& window, std::string uri);
    void load_next_waiting_page();

    ShellConfig m_config;
    WebKitWebContext* m_context;
    bool m_automation;
    std::vector<std::unique_ptr<GtkShellWindow>> m_windows;
    std::vector<std::unique_ptr<GtkShellWindow>> m_closed;
    std::vector<WebKitWebView*> m_created_views;
    std::vector<std::pair<GtkShellWindow*, std::string>> m_waiting_pages;
    std::unique_ptr<TrayIndicator> m_tray;
    std::unique_ptr<X11HotKey> m_hot_key;
    int m_exit_code = 0;
    bool m_exiting = false;
    bool m_configured_windows_created = false;
};

}
