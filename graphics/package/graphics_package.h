// The Graphics package (package 9): no task of its own and no message handler. Clients
// reach it by direct calls (tInterfaceGraphics) and draw through graphic streams; its
// mailbox only makes it known in the component registry.
#pragma once

#include "kernel/package_row.h"

inline constexpr u32 kGraphicsPackageId = 9;

// Run once by the Initialization task: makes the package's mailbox, hands its slot back
// without a handler (messages posted to the package are released unhandled), starts the
// server and registers the mailbox as component type 9.
void GraphicsEntry(tPackageStartRecord& record);
