// Graphics (package 9, no task of its own), placeholder.
#pragma once

#include "host/startup/package_row.h"

inline constexpr u32 kGraphicsPackageId = 9;

void GraphicsEntry(tPackageStartRecord& record);
