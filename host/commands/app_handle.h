#pragma once

#include "support/json.h"

#include <functional>
#include <string_view>

namespace vantrel {

// What command bodies may ask of the running application: its windows by label, events to its
// pages, and running work on the UI thread. The GTK shell and the headless invoker each provide one.
class AppHandle {
public:
    virtual ~AppHandle() = default;

    // Hides the window with this label; false when there is no such window.
    virtual bool hide_window(std::string_view label) = 0;

    // Sends an event with a JSON payload to every page.
    virtual void emit(std::string_view event, Json const& payload) = 0;
};

}
