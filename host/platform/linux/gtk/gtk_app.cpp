#include "platform/linux/gtk/gtk_app.h"

#include "platform/linux/gtk/asset_scheme.h"
#include "platform/linux/gtk/web_bridge.h"
#include "shell/fail_fast.h"
#include "shell/logging.h"

#include <algorithm>
#include <cstdio>

namespace vantrel::platform {

GtkShellApp::GtkShellApp(ShellConfig config, Manifest const& manifest, WebKitWebContext* context, bool automation)
    : m_config(std::move(config))
    , m_manifest(manifest)
    , m_context(context)
    , m_automation(automation)
    , m_state_file(window_state_path(manifest.identity.identifier).replace_filename(m_config.window_state_file))
{
    auto saved = read_window_states(m_state_file);
    if (saved)
        m_saved_states = std::move(saved.value());
    else
        std::fprintf(stderr, "warning: ignoring %s: %s\n", m_state_file.c_str(), saved.error().message.c_str());
}

GtkShellApp::~GtkShellApp() = default;

GtkShellWindow* GtkShellApp::find(std::string_view label) const
{
    for (auto const& window : m_windows) {
        if (window->label() == label)
            return window.get();
    }
    return nullptr;
}

ShellWindow* GtkShellApp::window(std::string_view label)
{
    return find(label);
}

Result<void> GtkShellApp::create_window(WindowSpec const& spec)
{
    if (find(spec.label))
        return Error { 0, "a window labelled " + spec.label + " already exists" };
    WebViewSettings settings { m_context, m_created_views.empty() ? nullptr : m_created_views.front(), m_automation,
        m_config.link_opener };
    auto hook = [this](GtkShellWindow& window, WindowEvent& event) {
        if (m_config.window_event_hook)
            m_config.window_event_hook(window, event);
    };
    auto window = std::make_unique<GtkShellWindow>(spec, settings, hook);
    auto* created = window.get();
    created->on_destroyed = [this, created] {
        // Freed later: the window's own signal handler is still running.
        auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](auto const& w) { return w.get() == created; });
        if (it == m_windows.end())
            return;
        m_closed.push_back(std::move(*it));
        m_windows.erase(it);
        std::erase(m_created_views, created->web_view());
    };

    BridgeCaller caller {
        spec.label,
        [created] { return created->committed_uri(); },
        m_config.command_handler,
    };
    install_bridge(created->content_manager(), std::move(caller));
    m_created_views.push_back(created->web_view());
    m_windows.push_back(std::move(window));

    created->load(page_uri(spec.page));
    if (spec.visible)
        (void)created->show();
    apply_saved_state(*created);
    return {};
}

void GtkShellApp::apply_saved_state(GtkShellWindow& window)
{
    auto plan = plan_window_state(m_saved_states, window.label());
    if (plan.apply)
        window.apply_state(*plan.apply);
    if (plan.record_current)
        m_saved_states[std::string(window.label())] = window.current_state();
    if (plan.show_and_focus) {
        (void)window.show();
        (void)window.focus();
    }
}

void GtkShellApp::save_window_states()
{
    for (auto const& window : m_windows)
        m_saved_states[std::string(window->label())] = window->current_state();
    if (auto written = write_window_states(m_state_file, m_saved_states); !written)
        log_record("vantrel::window_state", LogLevel::Error,
            "failed to write " + m_state_file.string() + ": " + written.error().message);
}

Result<void> GtkShellApp::create_tray_icon(TrayIconSpec spec)
{
    auto tray = TrayIndicator::create(*this, std::move(spec));
    if (!tray)
        return tray.error();
    m_tray = std::move(tray.value());
    return {};
}

Result<void> GtkShellApp::register_hot_key(std::string_view shortcut)
{
    auto grabbed = X11HotKey::grab(shortcut, [this](HotKeyEvent const& event) {
        if (m_config.hot_key_handler)
            m_config.hot_key_handler(*this, event);
    });
    if (!grabbed)
        return grabbed.error();
    m_hot_key = std::move(grabbed.value());
    return {};
}

void GtkShellApp::exit(int code)
{
    m_exit_code = code;
    save_window_states();
    gtk_main_quit();
}

void GtkShellApp::emit(std::string_view event, Json const& payload)
{
    struct Emission {
        GtkShellApp* app;
        std::string event;
        std::string payload;
    };
    auto* emission = new Emission { this, std::string(event), dump_compact(payload) };
    g_main_context_invoke(nullptr, [](gpointer data) -> gboolean {
        std::unique_ptr<Emission> emission(static_cast<Emission*>(data));
        for (auto const& window : emission->app->m_windows)
            emit_to_page(window->web_view(), emission->event, emission->payload);
        return G_SOURCE_REMOVE;
    }, emission);
}

Result<void> GtkShellApp::create_manifest_windows()
{
    if (m_manifest_windows_created)
        return {};
    m_manifest_windows_created = true;
    for (auto const& config : m_manifest.windows) {
        WindowSpec spec;
        spec.label = std::string(config.label);
        spec.page = std::string(config.page);
        spec.title = std::string(config.title);
        spec.width = config.width;
        spec.height = config.height;
        if (auto created = create_window(spec); !created)
            return created.error();
    }
    return {};
}

Result<void> GtkShellApp::start()
{
    if (auto created = create_manifest_windows(); !created)
        return created;
    if (m_config.setup)
        return m_config.setup(*this);
    return {};
}

WebKitWebView* GtkShellApp::automation_view(std::size_t index)
{
    // A driver can ask for its first page before the loop's ready step has made the main window.
    if (!m_manifest_windows_created) {
        if (auto created = create_manifest_windows(); !created)
            fail_fast("Failed to setup app: " + created.error().message);
    }
    return index < m_created_views.size() ? m_created_views[index] : nullptr;
}

}
