/*
 * Builds the host layer's globals in one fixed sequence, with the kernel's globals going first.
 */
#include "host/host_globals.h"

#include "kernel/kernel_globals.h"

void BuildHostGlobals() {
    BuildKernelGlobals();
    BuildExecutableName();
    BuildExitFlag();
    BuildHostFileTable();
    BuildHostImageFileSystem();
    BuildDriveSources();
    BuildClipboardService();
    BuildSerial();
}
