// The process-wide "last applied" words of the display options and the force flag
// (declared for callers in graphics_server.h).
#pragma once

#include "kernel/types.h"

inline constexpr u16 kNothingApplied = 65535;

// Both words back to 65535 and the force flag to 0.
void ResetDisplayApplied();
void SetLastAppliedContrast(u16 value);
void SetLastAppliedBrightness(u16 value);
