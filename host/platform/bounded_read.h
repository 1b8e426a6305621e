#pragma once

#include "support/result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vantrel::platform {

// One read of an open file into the buffer: the number of bytes read, 0 at its end.
using ReadSome = std::function<Result<std::size_t>(std::span<char> buffer)>;

// The whole content of an open file whose size the system gave as `size`, held at most once: a
// buffer of its size and one byte more, to see its end in the same read, grown only for a file that
// holds more than its size says (a file of /proc says 0), and never past `most_bytes` + 1. A file
// past `most_bytes` is "too large".
Result<std::string> read_within_bound(std::uint64_t size, std::size_t most_bytes, ReadSome const& read_some);

}
