/*
 * Places a label by the box of its pixels, first into the room and then clear of the keep-out, and
 * carries the total shift back to the drawing position.
 */
#include "sonarui/chart_window/pane_labels.h"

#include "graphics/text/text_ink.h"
#include "sonarui/chart_window/chart_text.h"

tChartLabel PlaceChartLabel(i32 font, const tString& text, i32 x, i32 y, u32 flags, const tRect& room,
                            const tLabelKeepOut& keepOut, tLabelWay way) {
    tChartLabel label;
    const tRect drawn = ChartTextInk(font, text, x, y, flags);
    // A label whose place lies wholly outside the room is not there to be seen.
    if (!drawn.IsValid() || !InkBoxesMeet(drawn, room)) return label;
    tRect ink = drawn;
    i32 dx = 0, dy = 0;
    if (ink.right > room.right) dx = room.right - ink.right;
    if (ink.bottom > room.bottom) dy = room.bottom - ink.bottom;
    else if (ink.top < room.top) dy = room.top - ink.top;
    ink = tRect{ink.left + dx, ink.top + dy, ink.right + dx, ink.bottom + dy};
    // Kept so that moved reports only the shift made by the keep-out.
    const tRect inRoom = ink;
    label.shown = MoveLabelClear(ink, keepOut, way, room);
    label.moved = ink.left != inRoom.left || ink.top != inRoom.top;
    // The text origin and its ink can differ: x 100 with ink from 102 moved to 92 is drawn at 90.
    label.x = x + ink.left - drawn.left;
    label.y = y + ink.top - drawn.top;
    label.ink = ink;
    return label;
}
