#pragma once

#include "support/json.h"

#include <memory>
#include <string>

namespace vantrel {

// The one-shot answer channel of a page's call. Implementations may be called from any thread;
// only the first answer counts.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(Json value) = 0;
    virtual void reject(Json error) = 0;
};

struct CommandRequest {
    std::string name;
    Json args;
    std::string window_label;
    std::shared_ptr<Responder> responder;
};

}
