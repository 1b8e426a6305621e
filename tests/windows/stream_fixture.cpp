// Started without standard streams: takes them, opens the file it is given, then writes to its
// output. Exits 0 when the write succeeded.
#include "platform/standard_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv)
{
    vantrel::platform::take_closed_standard_streams();
    if (argc != 2)
        return 2;
    int file = _open(argv[1], _O_WRONLY | _O_CREAT | _O_TRUNC, 0666);
    bool written = vantrel::platform::write_and_flush(stdout, "meant for the output stream\n").ok();
    _close(file);
    return written ? 0 : 1;
}
