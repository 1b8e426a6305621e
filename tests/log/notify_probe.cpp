// notify_probe TITLE BODY: shows one notification through the platform call and exits 0 when the
// service took it, 1 when not.
// notify_probe --queued TITLE BODY [TITLE BODY...]: hands each to notify_user, prints "returned" as
// soon as the calls are back, then gives the worker a moment before exiting.
#include "log/notify.h"
#include "platform/notifications.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    if (argc >= 4 && argc % 2 == 0 && std::strcmp(argv[1], "--queued") == 0) {
        for (int i = 2; i < argc; i += 2)
            vantrel::notify_user(argv[i], argv[i + 1]);
        std::puts("returned");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return 0;
    }
    if (argc != 3)
        return 2;
    return vantrel::platform::show_notification(argv[1], argv[2]) ? 0 : 1;
}
