#include "shell/host_setup.h"

namespace vantrel {

void run_windowless_setup(HostState&, AppIdentity const&)
{
}

}
