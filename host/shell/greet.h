/*
 * Declares greet, which wraps a name in a fixed greeting.
 */
#pragma once

#include <string>

namespace vantrel {

std::string greet(std::string const& name);

}
