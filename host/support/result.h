#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vantrel {

// A failure as a value: the operating-system (or library) code when there is one, and the full text
// that messages show, e.g. "No such file or directory (os error 2)".
struct Error {
    int code = 0;
    std::string message;
};

// A value or the failure that stands in its place; `E` is the failure's type, an `Error` unless a
// facility tells its callers more.
template<typename T, typename E = Error>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) { }
    Result(E error) : m_state(std::in_place_index<1>, std::move(error)) { }

    // From a result whose value converts, so that a body answering a narrower type fits a wider one.
    template<typename U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U, T>)
    Result(Result<U, E> other)
        : m_state(other ? std::variant<T, E>(std::in_place_index<0>, T(std::move(other).value()))
                        : std::variant<T, E>(std::in_place_index<1>, other.error()))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    T const& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &value(); }
    T const* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    T const& operator*() const& { return value(); }

    E const& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

struct Unit { };

template<typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : m_error(std::move(error)), m_failed(true) { }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    E const& error() const { return m_error; }

private:
    E m_error;
    bool m_failed = false;
};

}
