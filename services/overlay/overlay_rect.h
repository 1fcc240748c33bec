// The rectangles of overlay layout: 16-bit edges, inclusive, in 480 x 480 screen units.
#pragma once

#include "kernel/types.h"

struct tOverlayRect {
    i16 left = 0;
    i16 top = 0;
    i16 right = 0;
    i16 bottom = 0;

    friend bool operator==(const tOverlayRect&, const tOverlayRect&) = default;
};

// True when each one's left is at most the other's right and each one's top at most the
// other's bottom: rectangles that only touch overlap.
constexpr bool OverlayRectsOverlap(const tOverlayRect& a, const tOverlayRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
