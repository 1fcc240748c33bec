// The MenuServer (package 13) has no task and no mailbox: clients call the menu state
// directly (tInterfaceMenuServer). Its entry only registers the component, without a
// mailbox, so that it is found in the registry.
#pragma once

#include "kernel/package_row.h"

inline constexpr u32 kMenuServerPackageId = 13;

void MenuServerEntry(tPackageStartRecord& record);
