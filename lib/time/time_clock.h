// The millisecond clock of time-outs and time stamps.
#pragma once

#include "kernel/types.h"

// Milliseconds since the first call (which returns 0), on the kernel's active clock.
// Compare two readings through their signed 32-bit difference.
u32 GetMilliseconds();
