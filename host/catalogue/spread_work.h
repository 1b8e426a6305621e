#pragma once

#include "platform/file_cache.h"

#include <cstddef>
#include <functional>

namespace vantrel {

// Runs `work(index, files)` once for every index below `count`, spread over a few threads, the
// calling one among them; each thread asks the file system through its own cache over `kinds`. A
// short list runs on the calling thread alone. The first exception a work item throws is thrown
// here, once every thread has stopped; items not yet begun by then are not run.
void spread_over_threads(std::size_t count, platform::PathKinds& kinds,
    std::function<void(std::size_t, platform::FileCache&)> const& work);

}
