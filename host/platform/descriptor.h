#pragma once

#include <utility>

namespace vantrel::platform {

// Owns one operating-system descriptor (a file, a folder, a process) and closes it with itself.
// Closing a process's descriptor never ends the process.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor() { reset(); }

    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) { }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;

    int get() const { return m_fd; }

private:
    void reset();

    int m_fd = -1;
};

}
