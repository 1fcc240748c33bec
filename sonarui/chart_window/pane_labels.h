// A chart pane's texts kept off one another. The pane first gathers what stays readable
// over it (the status label, the data boxes, the history bar and the cursor's read-outs);
// then each label, from the scale's end labels on, takes its place clear of those and of
// the labels placed before it: moved the way that suits it, or left out.
#pragma once

#include "lib/math/geometry_rect.h"
#include "lib/text/string.h"
#include "windows/window/label_keep_out.h"

struct tChartLabel {
    i32 x = 0, y = 0;  // where it is drawn
    tRect ink;         // the pixels it sets there
    bool shown = false;
    bool moved = false;  // moved clear of the keep-out (not only into the room)
};

// The label drawn at (x, y) with `flags`: first moved inside `room` where it is cut by its
// edge (left or up where it passes the right or bottom edge, down where it passes the
// top), then the given way clear of `keepOut`. Not shown when its place lies wholly
// outside `room` or the moves take it out.
tChartLabel PlaceChartLabel(i32 font, const tString& text, i32 x, i32 y, u32 flags, const tRect& room,
                            const tLabelKeepOut& keepOut, tLabelWay way);
