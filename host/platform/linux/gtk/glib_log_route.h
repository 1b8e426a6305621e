#pragma once

namespace vantrel::platform {

// Sends GLib, GTK and WebKit log records to the logging facility, cut at its most verbose level.
void route_glib_log_records();

}
