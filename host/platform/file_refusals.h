#pragma once

#include "support/result.h"

#include <cstddef>
#include <string>

namespace vantrel::platform {

// The files the host keeps are regular files. A pipe or a device may keep a read or a write waiting
// for ever, or never end; a folder or a device is nothing to put a file of ours in place of.
inline Error not_a_regular_file()
{
    return Error { 0, "not a regular file" };
}

// A file longer than what its caller ever writes into it is no file of ours, and is not read on.
inline Error file_too_large(std::size_t most_bytes)
{
    constexpr std::size_t mebibyte = 1024 * 1024;
    auto bound = most_bytes % mebibyte == 0 ? std::to_string(most_bytes / mebibyte) + " MiB" : std::to_string(most_bytes) + " bytes";
    return Error { 0, "too large: more than " + bound };
}

}
