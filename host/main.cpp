// The windowed host: the start line, the logging facility, the manifest, then the shell's loop.
#include "shell/startup.h"

int main()
{
    vantrel::run();
}
