#pragma once

#include "support/result.h"

#include <string>
#include <vector>

namespace vantrel::taskkill {

// What a command line of taskkill asks: the processes by id and by image name, with their trees
// (/T), forcibly (/F).
struct Request {
    std::vector<std::string> process_ids;
    std::vector<std::string> image_names;
    bool tree = false;
    bool force = false;
};

// The options in any order and any letter case, with '/' or '-'; a failure's message is the
// tool's whole error text.
Result<Request> parse_arguments(std::vector<std::string> const& arguments);

}
