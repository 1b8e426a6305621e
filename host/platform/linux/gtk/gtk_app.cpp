/*
 * Runs the GTK application: it owns the windows, creates them from specs, and loads their first
 * pages one at a time. create_window connects each window's destroy and first-page callbacks back
 * to the app and installs the message bridge before queueing the page. load_in_turn holds a page
 * back while another open window has not shown its first page. load_next_waiting_page releases the
 * oldest held page when a first page shows or a loading window closes. start and automation_view
 * both make the configured windows, but only once.
 */
#include "platform/linux/gtk/gtk_app.h"

#include "platform/linux/gtk/asset_scheme.h"
#include "platform/linux/gtk/web_bridge.h"
#include "support/fail_fast.h"
#include "support/logging.h"

#include <algorithm>
#include <cstdio>

namespace vantrel::platform {

GtkShellApp::GtkShellApp(ShellConfig config, WebKitWebContext* context, bool automation)
    : m_config(std::move(config))
    , m_context(context)
    , m_automation(automation)
{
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

std::vector<ShellWindow*> GtkShellApp::windows()
{
    std::vector<ShellWindow*> open;
    for (auto const& window : m_windows)
        open.push_back(window.get());
    return open;
}

Result<void> GtkShellApp::create_window(WindowSpec const& spec)
{
    if (find(spec.label))
        return Error { 0, "a window labelled " + spec.label + " already exists" };
    // The earliest created view that is still open becomes the related view, so later views share
    // its web process; the first window gets the context directly.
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
        // Ownership moves to m_closed, so the object outlives the destroy handler that is calling
        // this.
        m_closed.push_back(std::move(*it));
        m_windows.erase(it);
        std::erase(m_created_views, created->web_view());
        // A window closed during its first load lets the next page start; one still waiting drops out.
        bool was_waiting = std::erase_if(m_waiting_pages, [&](auto const& waiting) { return waiting.first == created; }) > 0;
        if (!was_waiting && !created->first_page_shown())
            load_next_waiting_page();
    };
    created->on_first_page_shown = [this] { load_next_waiting_page(); };

    BridgeCaller caller {
        spec.label,
        [created] { return created->committed_uri(); },
        m_config.message_handler,
        m_config.message_limit,
    };
    install_bridge(created->content_manager(), m_config.bridge_script, std::move(caller));
    m_created_views.push_back(created->web_view());
    m_windows.push_back(std::move(window));

    // Queued behind any window still drawing its first page. A visible window is shown before its
    // load finishes.
    load_in_turn(*created, page_uri(spec.page));
    if (spec.visible)
        (void)created->show();
    if (m_config.window_created)
        m_config.window_created(*created);
    return {};
}

void GtkShellApp::load_in_turn(GtkShellWindow& window, std::string uri)
{
    bool loading = std::any_of(m_windows.begin(), m_windows.end(),
        [&](auto const& other) { return other.get() != &window && !other->first_page_shown(); });
    if (loading)
        m_waiting_pages.emplace_back(&window, std::move(uri));
    else
        window.load(uri);
}

void GtkShellApp::load_next_waiting_page()
{
    if (m_waiting_pages.empty())
        return;
    // First in, first out: the oldest held page loads first, which keeps creation order.
    auto [window, uri] = std::move(m_waiting_pages.front());
    m_waiting_pages.erase(m_waiting_pages.begin());
    window->load(uri);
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
    // Quit and a signal in one turn of the loop, or two signals at once: one end, one state written.
    if (m_exiting)
        return;
    m_exiting = true;
    m_exit_code = code;
    // before_exit runs while all windows still exist, before the loop is asked to stop.
    if (m_config.before_exit)
        m_config.before_exit(*this);
    gtk_main_quit();
}

void GtkShellApp::emit(std::string_view event, std::string payload_json)
{
    struct Emission {
        GtkShellApp* app;
        std::string event;
        std::string payload;
    };
    // The emission is copied to the heap and run on the default main context. The callback takes
    // ownership, sends it to every open window's page, and frees it. When this thread owns that
    // context, the callback may run at once.
    auto* emission = new Emission { this, std::string(event), std::move(payload_json) };
    g_main_context_invoke(nullptr, [](gpointer data) -> gboolean {
        std::unique_ptr<Emission> emission(static_cast<Emission*>(data));
        for (auto const& window : emission->app->m_windows)
            emit_to_page(window->web_view(), emission->event, emission->payload);
        return G_SOURCE_REMOVE;
    }, emission);
}

Result<void> GtkShellApp::create_configured_windows()
{
    // The flag is set before any window is made, so a failure part way keeps the windows already
    // created and a later call does nothing.
    if (m_configured_windows_created)
        return {};
    m_configured_windows_created = true;
    for (auto const& spec : m_config.windows) {
        if (auto created = create_window(spec); !created)
            return created.error();
    }
    return {};
}

Result<void> GtkShellApp::start()
{
    if (auto created = create_configured_windows(); !created)
        return created;
    if (m_config.setup)
        return m_config.setup(*this);
    return {};
}

WebKitWebView* GtkShellApp::automation_view(std::size_t index)
{
    // A driver can ask for its first page before the loop's ready step has made the main window.
    if (!m_configured_windows_created) {
        if (auto created = create_configured_windows(); !created)
            fail_fast("Failed to setup app: " + created.error().message);
    }
    // An index past the views still open gives null.
    return index < m_created_views.size() ? m_created_views[index] : nullptr;
}

}
