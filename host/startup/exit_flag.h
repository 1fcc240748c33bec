// The host's exit flag: set by the unit's power-off sequence, it ends the window loop (or
// the headless script) and so the process.
#pragma once

#include "kernel/types.h"

// Sets the flag (safe on any thread, also on task threads and under the kernel lock) and
// wakes whoever waits for it.
void RequestExit();
bool ExitRequested();
// Waits on the host clock until the flag is set; false when timeoutMs passed first.
bool WaitForExit(u32 timeoutMs);
// Called after the flag is set, on the setting thread: the window wakes its loop here.
void SetExitHook(void (*hook)());
// Clears the flag (tests).
void ResetExitFlagForTests();
