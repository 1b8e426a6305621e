#pragma once

#include "manifest/manifest.h"
#include "platform/linux/gtk/gtk_window.h"
#include "platform/linux/gtk/hot_key_x11.h"
#include "platform/linux/gtk/tray_indicator.h"
#include "shell/shell_config.h"
#include "shell/window_state.h"

#include <map>
#include <memory>
#include <vector>

namespace vantrel::platform {

// The running GTK application: its windows by label, tray icon, hot key and window-state facility.
class GtkShellApp final : public ShellApp {
public:
    GtkShellApp(ShellConfig config, Manifest const& manifest, WebKitWebContext* context, bool automation);
    ~GtkShellApp() override;

    ShellWindow* window(std::string_view label) override;
    Result<void> create_window(WindowSpec const& spec) override;
    Result<void> create_tray_icon(TrayIconSpec spec) override;
    Result<void> register_hot_key(std::string_view shortcut) override;
    void exit(int code) override;
    void emit(std::string_view event, Json const& payload) override;

    // The shell's ready step: the manifest's windows, then setup.
    Result<void> start();
    int exit_code() const { return m_exit_code; }

    // The web views of our windows in creation order, for an automation session.
    WebKitWebView* automation_view(std::size_t index);

private:
    GtkShellWindow* find(std::string_view label) const;
    Result<void> create_manifest_windows();
    void apply_saved_state(GtkShellWindow& window);
    void save_window_states();

    ShellConfig m_config;
    Manifest const& m_manifest;
    WebKitWebContext* m_context;
    bool m_automation;
    std::filesystem::path m_state_file;
    WindowStates m_saved_states;
    std::vector<std::unique_ptr<GtkShellWindow>> m_windows;
    std::vector<std::unique_ptr<GtkShellWindow>> m_closed;
    std::vector<WebKitWebView*> m_created_views;
    std::unique_ptr<TrayIndicator> m_tray;
    std::unique_ptr<X11HotKey> m_hot_key;
    int m_exit_code = 0;
    bool m_manifest_windows_created = false;
};

}
