#include "platform/linux/gtk/end_requests.h"

#include "platform/linux/gtk/gtk_app.h"

#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

namespace vantrel::platform {

namespace {

GtkShellApp* receiver = nullptr;
std::vector<int> taken;

bool ignored_at_start(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

gboolean on_end_request(gpointer)
{
    // Only the loop dispatches it, and the loop runs with the application there.
    receiver->exit(0);
    end_at_once_on_further_requests();
    // Kept: GLib would give the signal back its default when its last watch goes.
    return G_SOURCE_CONTINUE;
}

void end_at_once(int)
{
    _exit(0);
}

}

void take_end_requests()
{
    // GLib's watch runs the request on the loop, where the tray's Quit runs too, and not inside the
    // signal handler. A signal the starter ignored (nohup's SIGHUP, SIGINT for a job in the
    // background of a shell) is its choice.
    for (int signal : { SIGTERM, SIGHUP, SIGINT }) {
        if (ignored_at_start(signal))
            continue;
        g_unix_signal_add(signal, on_end_request, nullptr);
        taken.push_back(signal);
    }
}

void send_end_requests_to(GtkShellApp& app)
{
    receiver = &app;
}

void end_at_once_on_further_requests()
{
    // In place of GLib's handler, whose watch the ended loop would never dispatch. A signal that
    // came while the state was written is already taken and changes nothing.
    struct sigaction action {};
    action.sa_handler = end_at_once;
    sigemptyset(&action.sa_mask);
    for (int signal : taken)
        sigaction(signal, &action, nullptr);
}

}
