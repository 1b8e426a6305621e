#include "platform/descriptor.h"

#include <unistd.h>

namespace vantrel::platform {

void Descriptor::reset()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

}
