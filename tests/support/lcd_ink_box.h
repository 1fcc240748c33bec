// Where something is drawn on the LCD of a harness unit: the smallest box, inside a region,
// holding every pixel whose grey differs from the face (the background's grey).
#pragma once

#include "support/picture_difference.h"
#include "support/unit_harness.h"

inline tDifferingBox InkBox(const tUnitHarness& unit, u8 face, int left, int top, int right,
                            int bottom) {
    tDifferingBox box{right + 1, bottom + 1, left - 1, top - 1};
    bool any = false;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (unit.LcdPixel(x, y) == face) continue;
            if (!any) box = {x, y, x, y};
            any = true;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// The darkest grey inside a region.
inline u8 DarkestGrey(const tUnitHarness& unit, int left, int top, int right, int bottom) {
    u8 darkest = 15;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            darkest = std::min(darkest, unit.LcdPixel(x, y));
    return darkest;
}
