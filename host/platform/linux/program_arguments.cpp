/*
 * Copies main's argc and argv into a vector of strings, in order.
 */
#include "platform/program_arguments.h"

namespace vantrel::platform {

std::vector<std::string> program_arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

}
