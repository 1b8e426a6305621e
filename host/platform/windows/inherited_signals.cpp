#include "platform/inherited_signals.h"

namespace vantrel::platform {

// A Windows process inherits no signal handling from its parent, and learns how its children
// ended from their handles.
void take_back_inherited_signals() { }

}
