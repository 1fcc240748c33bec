// The Initialization task (priority 250): starts every package of the package table,
// then serves the shared mailbox of the task-less packages for ever, calling the handler
// registered for the slot each message was posted to.
#pragma once

#include "kernel/package_row.h"

inline constexpr u8 kInitializationPriority = 250;
inline constexpr u32 kInitializationStackBytes = 10240;

// The table the task walks. Set before the kernel starts.
void SetPackageTable(const tPackageRow* rows, size_t count);

// The task entry.
void InitializationTask();

// The shared mailbox (null until the first task-less row ran) and the handler of a slot
// (tests and the system information window).
tMailbox* SharedPackageMailbox();
tPackageHandler PackageHandlerForSlot(u16 slot);

// Test support: forgets the shared mailbox and the handlers (after a kernel reset).
void InitializationResetForTests();
