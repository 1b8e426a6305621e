#pragma once

#include "platform/shell.h"

namespace vantrel::platform {

// The tray icon as a StatusNotifierItem (AppIndicator). The desktop's tray host opens the menu on
// left and right clicks alike and reports no clicks to the program.
class TrayIndicator {
public:
    static Result<std::unique_ptr<TrayIndicator>> create(ShellApp& app, TrayIconSpec spec);
    ~TrayIndicator();

private:
    struct Native;
    explicit TrayIndicator(std::unique_ptr<Native> native);
    std::unique_ptr<Native> m_native;
};

}
