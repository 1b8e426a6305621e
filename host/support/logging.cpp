/*
 * Routes log records through per-target spdlog loggers to one shared colour console sink. A
 * process-wide Facility, guarded by a mutex, holds the filter and the sink. install_logging fills
 * it once, and records sent before that are dropped. log_record checks the filter under the lock,
 * fetches or registers the logger for the target, then formats and writes outside the lock.
 */
#include "support/logging.h"

#include "support/utf8.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace vantrel {

namespace {

struct Facility {
    std::mutex mutex;
    bool installed = false;
    LogFilter filter = LogFilter::everything_at_info();
    std::shared_ptr<spdlog::sinks::sink> sink;
};

Facility& facility()
{
    static Facility instance;
    return instance;
}

spdlog::level::level_enum spdlog_level(LogLevel level)
{
    switch (level) {
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Warn:
        return spdlog::level::warn;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Trace:
        return spdlog::level::trace;
    case LogLevel::Off:
        break;
    }
    // Off and any out-of-range value map to spdlog's off level.
    return spdlog::level::off;
}

}

LoggingSettings read_logging_settings(EnvironmentLookup const& environment)
{
    LoggingSettings settings { LogFilter::everything_at_info(), true, {} };
    if (auto colour = environment(colour_switch_variable))
        settings.colour = colour->empty() || !is_valid_utf8(*colour);

    auto text = environment(log_filter_variable);
    if (!text)
        return settings;
    std::string name(log_filter_variable);
    if (!is_valid_utf8(*text)) {
        settings.warnings.push_back("warning: ignoring " + name + ": the value is not valid Unicode");
        return settings;
    }
    auto parsed = LogFilter::parse(*text);
    if (parsed) {
        settings.filter = std::move(parsed.value());
    } else {
        settings.warnings.push_back("warning: ignoring " + name + " \"" + *text + "\": " + parsed.error().message);
        // A filter that fails to parse becomes an empty filter, which lets nothing through, rather
        // than the default.
        settings.filter = LogFilter {};
    }
    return settings;
}

void install_logging(LoggingSettings settings)
{
    auto& state = facility();
    std::lock_guard lock(state.mutex);
    // Only the first call takes effect; later settings and their warnings are ignored.
    if (state.installed)
        return;
    for (auto const& warning : settings.warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    std::fflush(stderr);
    auto mode = settings.colour ? spdlog::color_mode::always : spdlog::color_mode::never;
    auto sink = std::make_shared<spdlog::sinks::stdout_color_sink_mt>(mode);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y-%m-%dT%H:%M:%S.%fZ %^%5l%$ %n: %v", spdlog::pattern_time_type::utc));
    // The sink and loggers accept every level, so the filter alone decides, before spdlog is
    // reached.
    sink->set_level(spdlog::level::trace);
    state.sink = std::move(sink);
    state.filter = std::move(settings.filter);
    state.installed = true;
}

LogLevel logging_most_verbose()
{
    auto& state = facility();
    std::lock_guard lock(state.mutex);
    return state.installed ? state.filter.most_verbose() : LogLevel::Off;
}

void log_record(std::string_view target, LogLevel level, std::string_view message)
{
    auto& state = facility();
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard lock(state.mutex);
        if (!state.installed || !state.filter.passes(target, level))
            return;
        std::string name(target);
        // The logger is looked up by name in spdlog's registry and registered on the first use of
        // a target.
        logger = spdlog::get(name);
        if (!logger) {
            logger = std::make_shared<spdlog::logger>(name, state.sink);
            logger->set_level(spdlog::level::trace);
            // Flushing at trace level flushes after every record.
            logger->flush_on(spdlog::level::trace);
            spdlog::register_logger(logger);
        }
    }
    logger->log(spdlog_level(level), "{}", message);
}

}
