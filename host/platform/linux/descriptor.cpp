/*
 * Releases the held handle: takes it out, marks it empty, then closes it.
 */
#include "platform/descriptor.h"

#include <unistd.h>

namespace vantrel::platform {

void Descriptor::reset()
{
    if (m_handle >= 0)
        ::close(std::exchange(m_handle, no_native_handle));
}

}
