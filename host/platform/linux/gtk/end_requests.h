#pragma once

namespace vantrel::platform {

class GtkShellApp;

// The application whose loop the end requests taken at start end while it runs.
void send_end_requests_to(GtkShellApp& app);

// The loop is ending and the window state is written: from now on a further request ends the
// process at once, with exit code 0, so that it never waits on an end already under way.
void end_at_once_on_further_requests();

}
