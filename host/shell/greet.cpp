/*
 * Wraps the given name in a fixed greeting text; an empty name still yields the rest.
 */
#include "shell/greet.h"

namespace vantrel {

std::string greet(std::string const& name)
{
    return "Hello, " + name + "! You've been greeted from the native host.";
}

}
