/*
 * Installs a GLib structured log writer. The writer maps GLib levels to the logging facility's
 * levels, drops records more verbose than the facility's current most verbose level, and forwards
 * each record's domain and message.
 */
#include "platform/linux/gtk/glib_log_route.h"

#include "support/logging.h"

#include <glib.h>

#include <cstring>

namespace vantrel::platform {

namespace {

LogLevel level_of(GLogLevelFlags flags)
{
    // ERROR and CRITICAL both become Error; DEBUG and any other flag fall through to Debug.
    if (flags & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))
        return LogLevel::Error;
    if (flags & G_LOG_LEVEL_WARNING)
        return LogLevel::Warn;
    if (flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO))
        return LogLevel::Info;
    return LogLevel::Debug;
}

GLogWriterOutput write_record(GLogLevelFlags flags, GLogField const* fields, gsize count, gpointer)
{
    auto level = level_of(flags);
    // Larger level values are more verbose. A dropped record is still reported as handled, so GLib
    // prints nothing itself.
    if (static_cast<int>(level) > static_cast<int>(logging_most_verbose()))
        return G_LOG_WRITER_HANDLED;
    char const* domain = "glib";
    std::string message;
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].value)
            domain = static_cast<char const*>(fields[i].value);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].value) {
            auto const* text = static_cast<char const*>(fields[i].value);
            // A negative length marks a NUL-terminated value; otherwise the length bounds the
            // text.
            message = fields[i].length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(fields[i].length));
        }
    }
    log_record(domain, level, message);
    return G_LOG_WRITER_HANDLED;
}

}

void route_glib_log_records()
{
    g_log_set_writer_func(write_record, nullptr, nullptr);
}

}
