// A lock that keeps two processes off one port: an exclusive flock on a file named after
// the lock in $XDG_RUNTIME_DIR (else /tmp).
#pragma once

#include "kernel/types.h"

// 0 and the handle when taken; 2 when another holder has it; 3 when the lock file
// cannot be made.
i32 PortLockAcquire(const char* name, i32* handle);
void PortLockRelease(i32 handle);
