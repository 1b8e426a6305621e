#pragma once

#include "support/json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace vantrel {

// Takes a JSON text in pieces, in order.
using JsonPieces = std::function<void(std::string_view)>;

// JSON text a body writes itself, compact, for an answer too large to build as a value first (the
// catalogue, megabytes of icon text). It is written when the answer is sent, in pieces, so that a
// receiver that passes it on (the invoker to its output) need not hold it whole.
struct WrittenJson {
    std::function<void(JsonPieces const&)> write;
};

// What a command answers: a JSON value or written JSON text.
class CommandAnswer {
public:
    CommandAnswer(Json value) : m_answer(std::move(value)) { }
    CommandAnswer(WrittenJson written) : m_answer(std::move(written)) { }

    // The compact JSON text, as the bridge sends it, put into `put` in pieces.
    void write(JsonPieces const& put) &&
    {
        if (auto* written = std::get_if<WrittenJson>(&m_answer))
            written->write(put);
        else
            put(dump_compact(std::get<Json>(m_answer)));
    }

    // The compact JSON text whole.
    std::string text() &&
    {
        std::string text;
        std::move(*this).write([&](std::string_view piece) { text += piece; });
        return text;
    }

    // The value; written text is parsed.
    Json value() &&
    {
        if (std::holds_alternative<WrittenJson>(m_answer))
            return Json::parse(std::move(*this).text());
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
