/*
 * Stderr is flushed first because _Exit skips the flushing and handlers of normal exit.
 */
#include "support/fail_fast.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel {

void fail_fast(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}
