#include "platform/process.h"

// What a started child is, whatever the system's own reference to it.
namespace vantrel::platform {

ChildProcess::ChildProcess(std::shared_ptr<NativeProcess> native)
    : m_native(std::move(native))
{
}

ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

}
