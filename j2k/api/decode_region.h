// The part of every component that a decode region of component 0's output samples
// covers (the mapping J2kDecodeRegion uses), for callers that size their buffers first.
#pragma once

#include "kernel/types.h"

struct J2kHandle;

struct J2kComponentRegion {
    u32 x0, x1, y0, y1; // output samples of the component, ends exclusive
};

// Component `component`'s part (its index as J2kGetParam takes it) of the region
// [x0, x1) x [y0, y1) of component 0's output samples at the current scale (x0 = x1 and
// y0 = y1: the whole image). -4 for a bad handle, -7 for a component out of range, -67
// when the part is empty.
i32 J2kRegionOfComponent(J2kHandle* handle, i32 x0, i32 x1, i32 y0, i32 y1, u32 component,
                         J2kComponentRegion* out);
