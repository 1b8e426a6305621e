#pragma once

namespace vantrel::platform {

// Puts back what a parent may hand on against this process's own handling of signals: the default
// for a child's end, so that the system keeps every child of this process until it is asked how it
// ended, and a mask with no signal blocked, so that the signals that end a process still end it.
// Called once at start, before any thread is made; every thread made later starts from it.
void take_back_inherited_signals();

}
