// The windowed host: the start line, the logging facility, the manifest, then the GTK shell's loop.
#include "platform/linux/gtk/gtk_shell.h"
#include "shell/startup.h"

namespace {

[[noreturn]] void program_main()
{
    vantrel::run(vantrel::platform::run_gtk_shell);
}

}

int main()
{
    program_main();
}
