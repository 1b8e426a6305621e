#pragma once

#include "support/json.h"

#include <memory>
#include <string>
#include <variant>

namespace vantrel {

// JSON text a body wrote itself, compact, for an answer too large to build as a value first (the
// catalogue, megabytes of icon text).
struct WrittenJson {
    std::string text;
};

// What a command answers: a JSON value or written JSON text.
class CommandAnswer {
public:
    CommandAnswer(Json value) : m_answer(std::move(value)) { }
    CommandAnswer(WrittenJson written) : m_answer(std::move(written)) { }

    // The compact JSON text, as the bridge sends it.
    std::string text() &&
    {
        if (auto* written = std::get_if<WrittenJson>(&m_answer))
            return std::move(written->text);
        return dump_compact(std::get<Json>(m_answer));
    }

    // The value; written text is parsed.
    Json value() &&
    {
        if (auto* written = std::get_if<WrittenJson>(&m_answer))
            return Json::parse(written->text);
        return std::move(std::get<Json>(m_answer));
    }

private:
    std::variant<Json, WrittenJson> m_answer;
};

// The one-shot answer channel of a page's call. Implementations may be called from any thread;
// only the first answer counts.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(CommandAnswer answer) = 0;
    virtual void reject(Json error) = 0;
};

struct CommandRequest {
    std::string name;
    Json args;
    std::string window_label;
    std::shared_ptr<Responder> responder;
};

}
