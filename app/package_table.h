// The package table: every package of the unit in start order, with its priority and
// the stack of its own task (none for packages served by the Initialization task).
#pragma once

#include "kernel/package_row.h"

inline constexpr size_t kPackageTableRows = 17;
extern const tPackageRow kPackageTable[kPackageTableRows];
