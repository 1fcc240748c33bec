/*
 * Places an indicator by looking its key up by name, ignoring case, and scaling the key's
 * rectangle linearly on each axis from the box around all indicator keys, which is worked out
 * afresh on every call.
 */
#include "factory/key_test/key_indicators.h"

#include "host/frontend/skin_keys.h"

#include <algorithm>
#include <climits>
#include <strings.h>

namespace {

const tSkinKeyRow* SkinRow(const char* name) {
    for (const tSkinKeyRow& row : kSkinKeys)
        if (strcasecmp(row.name, name) == 0) return &row;
    return nullptr;
}

// The bounding box of the skin keys that have indicators, right and bottom exclusive.
tRect SkinKeyBounds() {
    // Starts inside out so that the first key found sets all four sides.
    tRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const tKeyIndicatorRow& r : kKeyIndicatorRows) {
        const tSkinKeyRow* row = SkinRow(r.skinKey);
        if (!row) continue;
        box.left = std::min(box.left, row->x);
        box.top = std::min(box.top, row->y);
        box.right = std::max(box.right, row->x + row->width);
        box.bottom = std::max(box.bottom, row->y + row->height);
    }
    return box;
}

// Multiplies in 64 bits before dividing, to keep precision without overflow: v 30, from 10, span
// 200, to 0, size 100 gives 10.
i32 Scale(i32 v, i32 from, i32 span, i32 to, i32 size) { return to + i32(i64(v - from) * size / span); }

} // namespace

tRect KeyIndicatorRect(const char* skinKey, const tRect& area) {
    const tSkinKeyRow* row = SkinRow(skinKey);
    if (!row) return tRect{0, 0, -1, -1};
    const tRect box = SkinKeyBounds();
    const i32 spanX = box.right - box.left, spanY = box.bottom - box.top;
    const i32 width = area.right - area.left + 1, height = area.bottom - area.top + 1;
    // Right and bottom are inclusive here: an edge scaled to 50 ends at 48, leaving 49 blank
    // before a neighbour at 50.
    return tRect{Scale(row->x, box.left, spanX, area.left, width), Scale(row->y, box.top, spanY, area.top, height),
                 Scale(row->x + row->width, box.left, spanX, area.left, width) - 2,
                 Scale(row->y + row->height, box.top, spanY, area.top, height) - 2};
}
