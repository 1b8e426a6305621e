#pragma once

#include <utility>

namespace vantrel::platform {

// The system's reference to an open file, folder or process: a descriptor number here, a kernel
// object handle on Windows. Portable code only stores and passes it.
#if defined(_WIN32)
using NativeHandle = void*;
inline NativeHandle const no_native_handle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle no_native_handle = -1;
#endif

// Owns one native handle and closes it with itself. Closing a process's handle never ends the process.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(NativeHandle handle) : m_handle(handle) { }
    ~Descriptor() { reset(); }

    Descriptor(Descriptor&& other) noexcept : m_handle(std::exchange(other.m_handle, no_native_handle)) { }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, no_native_handle);
        }
        return *this;
    }
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;

    NativeHandle get() const { return m_handle; }
    bool is_open() const { return m_handle != no_native_handle; }

private:
    void reset();

    NativeHandle m_handle = no_native_handle;
};

}
