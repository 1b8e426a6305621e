/*
 * Holds large answer envelopes until the page fetches them, in one function-local deque that is
 * shared by both functions and has no lock. park_long_answer stores an envelope under a random
 * 32-digit name and returns its page address. take_long_answer matches a request path's suffix
 * against those names and removes the entry it finds.
 */
#include "platform/linux/gtk/long_answers.h"

#include "platform/linux/gtk/asset_scheme.h"

#include <cstdint>
#include <deque>
#include <random>
#include <utility>

namespace vantrel::platform {

namespace {

// A ninth parked answer pushes out the oldest one.
constexpr std::size_t most_waiting = 8;

struct WaitingAnswer {
    std::string name;
    std::string envelope;
};

std::deque<WaitingAnswer>& waiting()
{
    static std::deque<WaitingAnswer> answers;
    return answers;
}

// 128 bits from the system's random source, as hexadecimal.
std::string unguessable_name()
{
    static std::random_device source;
    static constexpr char digits[] = "0123456789abcdef";
    std::string name;
    // Four 32-bit draws of eight hex digits each make 32 characters; each word is written low
    // nibble first.
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4)
            name.push_back(digits[bits & 0xf]);
    }
    return name;
}

}

std::string park_long_answer(std::string envelope)
{
    auto& answers = waiting();
    if (answers.size() == most_waiting)
        answers.pop_front();
    auto name = unguessable_name();
    answers.push_back({ name, std::move(envelope) });
    return page_uri(std::string(long_answer_path) + name);
}

std::optional<std::string> take_long_answer(std::string_view path)
{
    // Paths outside long_answer_path, unknown names and already taken names all give nullopt.
    if (!path.starts_with(long_answer_path))
        return std::nullopt;
    auto name = path.substr(long_answer_path.size());
    auto& answers = waiting();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->name != name)
            continue;
        auto envelope = std::move(it->envelope);
        answers.erase(it);
        return envelope;
    }
    return std::nullopt;
}

}
