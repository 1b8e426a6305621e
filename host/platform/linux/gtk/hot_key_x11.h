#pragma once

#include "platform/shell.h"

#include <functional>
#include <memory>

namespace vantrel::platform {

// A desktop-wide shortcut grabbed on the X root window. Holding the keys reports one press: X
// repeats the press without releases, and repeats are dropped until the key is released.
class X11HotKey {
public:
    using Handler = std::function<void(HotKeyEvent const&)>;

    static Result<std::unique_ptr<X11HotKey>> grab(std::string_view shortcut, Handler handler);
    ~X11HotKey();

private:
    struct Native;
    explicit X11HotKey(std::unique_ptr<Native> native);
    std::unique_ptr<Native> m_native;
};

}
