// The box and code-stream layers reach the input and the memory record through the
// handle: these wire their records to it.
#pragma once

#include "j2k/api/handle.h"

// Records whose context is the handle (its current view and memory record).
void J2kWireLayerIo(J2kHandle* handle);
// A box-layer input record over a view alone, for reading before the handle exists.
J2kBoxIo J2kViewBoxIo(J2kView* view, J2kMemory* memory);
