/*
 * Builds the kernel's global objects in a fixed order, the real clock first.
 */
#include "kernel/kernel_globals.h"

void BuildKernelGlobals() {
    BuildRealClock();
    BuildComponentRegistry();
    BuildCpuToken();
    BuildVirtualClock();
    BuildTimerThread();
    BuildIdleGroup();
}
