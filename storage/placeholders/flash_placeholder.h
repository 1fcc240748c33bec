// Flash (package 7, own task, priority 145) and FlashProgrammer (priority 90),
// placeholders until the Flash package exists.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kFlashPackageId = 7;

void FlashTask();
// The Flash package's second task; it owns no mailbox of the package.
void FlashProgrammerTask();

// Flushes every present device (power-off); no device exists yet.
void FlushFlashDevices();
