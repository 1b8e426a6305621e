#pragma once

#include "commands/app_handle.h"
#include "platform/shell.h"

#include <atomic>

namespace vantrel {

// What command bodies see of the running shell: nothing before its loop starts or after it ends.
class ShellAppHandle final : public AppHandle {
public:
    void attach(platform::ShellApp* app) { m_app.store(app); }

    bool hide_window(std::string_view label) override
    {
        auto* app = m_app.load();
        auto* found = app ? app->window(label) : nullptr;
        if (!found)
            return false;
        (void)found->hide();
        return true;
    }

    void emit(std::string_view event, Json const& payload) override
    {
        if (auto* app = m_app.load())
            app->emit(event, dump_compact(payload));
    }

private:
    std::atomic<platform::ShellApp*> m_app { nullptr };
};

}
