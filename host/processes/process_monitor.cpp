#include "processes/process_monitor.h"

#include "processes/image_name.h"
#include "usage/utc_time.h"

namespace vantrel {

namespace {

constexpr std::uint64_t credit_per_check_secs = 5;

// One launch's monitor; each wait holds it, so it lives as long as it has a next step.
class ProcessMonitor : public std::enable_shared_from_this<ProcessMonitor> {
public:
    ProcessMonitor(MonitorContext context, std::string app_key, ProcessImage image)
        : m_context(std::move(context))
        , m_app_key(std::move(app_key))
        , m_image(std::move(image))
    {
    }

    void count_launch()
    {
        // The store's lock is let go of before the save takes it again.
        update([](AppAnalytics& record) {
            ++record.launch_count;
            record.last_launched = UtcTime::now();
        });
        wait(m_context.timings.first_check);
    }

private:
    void wait(std::chrono::milliseconds delay)
    {
        m_context.runtime->spawn_after(delay, [self = shared_from_this()] { self->check(); });
    }

    void check()
    {
        if (!is_process_running(m_image)) {
            if (m_context.app)
                m_context.app->emit("app-stopped", Json(m_app_key));
            return;
        }
        update([](AppAnalytics& record) { record.total_playtime_secs += credit_per_check_secs; });
        wait(m_context.timings.interval);
    }

    template<typename Change>
    void update(Change change)
    {
        if (!m_context.store)
            return;
        // A poisoned store changes nothing and saves nothing; the checks go on.
        m_context.store->update(m_app_key, change);
        save_analytics(*m_context.store);
    }

    MonitorContext m_context;
    std::string m_app_key;
    ProcessImage m_image;
};

}

void start_process_monitor(MonitorContext const& context, std::string app_key, std::string const& executable)
{
    auto image = process_image_of(executable);
    if (!image)
        return;
    auto monitor = std::make_shared<ProcessMonitor>(context, std::move(app_key), std::move(*image));
    context.runtime->spawn([monitor] { monitor->count_launch(); });
}

}
