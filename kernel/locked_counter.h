// Counters changed under the kernel lock, for counts shared between tasks and interrupts.
#pragma once

#include "kernel/types.h"

void LockedIncrement(u32* counter);

// Returns the new value. A counter already at 0 is reported and stays 0.
u32 LockedDecrement(u32* counter);
