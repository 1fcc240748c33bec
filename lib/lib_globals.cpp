/*
 * Builds the kernel's globals first, then the library's in-memory settings records.
 */
#include "lib/lib_globals.h"

#include "kernel/kernel_globals.h"

void BuildLibGlobals() {
    BuildKernelGlobals();
    BuildRamSettingsRecords();
}
