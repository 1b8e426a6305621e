// notify_probe TITLE BODY: shows one notification through the platform call and exits 0 when the
// service took it, 1 when not. notify_probe --queued TITLE BODY: hands it to notify_user and
// prints "returned" as soon as the call is back.
#include "log/notify.h"
#include "platform/notifications.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--queued") == 0) {
        vantrel::notify_user(argv[2], argv[3]);
        std::puts("returned");
        return 0;
    }
    if (argc != 3)
        return 2;
    return vantrel::platform::show_notification(argv[1], argv[2]) ? 0 : 1;
}
