// Steps 4 to 7 of a region decode: read the packets, then reconstruct and deliver every
// tile that meets the region, releasing each tile's structures as it is done.
#pragma once

#include "kernel/types.h"

struct J2kHandle;

// The handle's region (its decoding state) is set. 0; -1 when memory ran out (the rows
// before it delivered); -51 when the abort call-back stopped it; another negative code
// from the scale or the synthesis.
i32 J2kRunDecode(J2kHandle* handle);
