// DataStorage (package 6, own task, priority 160), placeholder until the settings
// package's task exists.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kDataStoragePackageId = 6;

void DataStorageTask();
