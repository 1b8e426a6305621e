#pragma once

#include "support/result.h"

namespace vantrel::platform {

// The files the host keeps are regular files. A pipe or a device may keep a read or a write waiting
// for ever, or never end; a folder or a device is nothing to put a file of ours in place of.
inline Error not_a_regular_file()
{
    return Error { 0, "not a regular file" };
}

}
