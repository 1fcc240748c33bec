// MenuServer (package 13, no task of its own), placeholder: reached by direct calls only,
// it registers its component without a mailbox.
#pragma once

#include "host/startup/package_row.h"

inline constexpr u32 kMenuServerPackageId = 13;

void MenuServerEntry(tPackageStartRecord& record);
