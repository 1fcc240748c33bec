// SerialServer (package 17, no task of its own), placeholder.
#pragma once

#include "host/startup/package_row.h"

inline constexpr u32 kSerialServerPackageId = 17;

void SerialServerEntry(tPackageStartRecord& record);
