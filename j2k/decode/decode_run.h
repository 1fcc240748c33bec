// Steps 4 to 7 of a region decode: read the packets, and reconstruct and deliver every
// tile that meets the region as soon as its last tile-part is read (tiles whose last part
// never comes once the reading ends), releasing each tile's packet records and other
// structures as it is done: a decode holds the records of one tile at a time when the
// stream keeps each tile's tile-parts together.
#pragma once

#include "kernel/types.h"

struct J2kHandle;

// The handle's region (its decoding state) is set. 0; -1 when memory ran out (the rows
// before it delivered); -51 when the abort call-back stopped it; another negative code
// from the scale or the synthesis.
i32 J2kRunDecode(J2kHandle* handle);
