#pragma once

#include "commands/app_handle.h"

namespace vantrel {

// The application handle of a host that has no windows (the command-line invoker).
class HeadlessApp final : public AppHandle {
public:
    bool hide_window(std::string_view) override { return false; }
    void emit(std::string_view, Json const&) override { }
};

}
