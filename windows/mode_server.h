// ModeServer (package 12, no task of its own), placeholder: registers its mailbox and
// redirects it to the shared one, with no message handler yet.
#pragma once

#include "host/startup/package_row.h"

inline constexpr u32 kModeServerPackageId = 12;

void ModeServerEntry(tPackageStartRecord& record);
