// The depth range a chart pane shows and the rows of depths in it. A range whose end is
// not above its start, or that is not finite, is not drawable: the scale, the alarm band
// and the zoom windows' rescaling leave it alone. Rows are held to a few screens either
// side before they become integers, so no depth can overflow one.
#pragma once

#include "kernel/types.h"

struct tShownRange {
    f64 top = 0;
    f64 span = 0;
    f64 Bottom() const { return top + span; }
};

bool DrawableRange(f64 top, f64 bottom);

// The part of the range [top, top + span] that level `level`'s zoom window shows from
// its offset on: top + offset × span / (480 × 2^level), span / 2^level.
tShownRange ZoomWindowRange(f64 top, f64 span, i32 offset, i32 level);

// rows × (depth − top) / span to the nearest integer (halves away from zero).
i32 DepthRow(const tShownRange& range, f64 depth, i32 rows);
// A value rounded half away from zero, held within ±2^24 first.
i32 HeldRound(f64 value);
