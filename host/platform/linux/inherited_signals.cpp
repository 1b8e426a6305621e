#include "platform/inherited_signals.h"

#include <signal.h>

namespace vantrel::platform {

void take_back_inherited_signals()
{
    // An ignored SIGCHLD (a launcher's signal(SIGCHLD, SIG_IGN)) survives exec, and with it the
    // system reaps each ended child at once: waiting for taskkill would fail with ECHILD and a
    // started program would seem to have ended already. Other ignored signals are the starter's
    // choice (nohup's SIGHUP) and stay ignored.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}
