#pragma once

#include <functional>

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace vantrel::platform {

// Tells once per page when the page has drawn its first text or image, or has loaded without
// drawing any: the moment the web process is free for another window's page. The engine's own
// "load finished" comes earlier, before the page's script has put its content and stylesheet in place.
// Returns the signal handler's id, for disconnecting it from the manager.
unsigned long watch_first_paint(WebKitUserContentManager* manager, std::function<void()> painted);

}
