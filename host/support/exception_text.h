#pragma once

#include <exception>
#include <string>

namespace vantrel {

// What an exception says of itself; a fixed text for one that is no std::exception.
std::string exception_text(std::exception_ptr failure);

}
