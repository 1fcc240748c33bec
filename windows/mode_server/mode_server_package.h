// ModeServer (package 12, no task of its own): owns the page registry (page_registry.h),
// which is filled and read by direct calls (tInterfaceModeServer). Its entry makes the
// package mailbox, registers it as component type 12 and installs no message handler: no
// message sent to package 12 is served.
#pragma once

#include "kernel/package_row.h"

inline constexpr u32 kModeServerPackageId = 12;

void ModeServerEntry(tPackageStartRecord& record);
