/*
 * Paints a drop-down box in layers, from the frame and focus marks through the caption, value and
 * button to the open choices. editMode selects the closed or the open look, and the subclass fills
 * in the value and the choices through DrawValue and DrawOpenList. One SaveState encloses the
 * whole drawing, and the parts that set their own clip save and restore inside it. Later layers
 * lie over earlier ones, so the order of the steps is part of the look.
 */
#include "controls/drop_down/drop.h"

#include "controls/base/layout_values.h"
#include "controls/drop_down/drop_look.h"
#include "graphics/text/text_flags.h"
#include "lib/math/geometry_rect.h"

tDrop::tDrop(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 option)
    : tEnterableControl(topLeft, size, s), dropOption(option) {
    captionAbove = 1;
    dropFlag = 1;
}

bool SetDropClip(tGraphicStream& stream, i32 left, i32 top, i32 right, i32 bottom) {
    // The corners are inclusive: right equal to left is a column one pixel wide and passes.
    if (right < left || bottom < top) return false;
    tRect clip;
    clip.left = left;
    clip.top = top;
    clip.right = right;
    clip.bottom = bottom;
    stream.SetClipRect(clip);
    return true;
}

namespace {

// A vertical line in a colour id, not clipped (the canvas bounds it).
void EdgeLine(tGraphicStream& g, u32 colorId, i32 x, i32 y0, i32 y1) {
    // Callers rely on this to drop a part that has no rows.
    if (y1 < y0) return;
    g.SetSchemeColor(0, i32(colorId));
    g.DrawVLineRaw(x, y0, y1);
}

// The separator between the value and the arrow button: its upper part (top + 1 to
// splitRow - 1) and its lower part (splitRow to bottom - 1).
void Separator(tGraphicStream& g, i32 x, i32 top, i32 splitRow, i32 bottom, u32 upper, u32 lower) {
    // With top 10, splitRow 22 and bottom 40 the upper part covers rows 11 to 21 and the lower 22
    // to 39. In a box too short for the split, the upper part stops at bottom - 1 and the lower
    // one vanishes.
    EdgeLine(g, upper, x, top + 1, splitRow - 1 < bottom - 1 ? splitRow - 1 : bottom - 1);
    EdgeLine(g, lower, x, splitRow, bottom - 1);
}

} // namespace

void tDrop::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& g = *stream;
    const i32 valueLeft = ValueLeft();
    const i32 centreY = top + (i32(bottom) - top) / 2;
    const bool open = editMode != 0;

    g.SaveState();
    g.SetFont(font);
    // The result is kept for the arrow at the end, which is left out when the box has no room
    // inside its two-pixel border.
    const bool inner = SetDropClip(g, valueLeft + 2, top + 2, right - 2, bottom - 2);
    g.SetSchemeColor(5, kDropFace);
    g.DrawBox(valueLeft, top, right, bottom, open ? kDropBoxOpen : kDropBoxClosed);

    if (!open && focused) {
        g.SaveState();
        g.SetSchemeColor(0, kDropFocus);
        // The outline lies two pixels outside the control, so the clip must be widened to let it
        // show.
        SetDropClip(g, left - 2, top - 2, right + 2, bottom + 2);
        g.DrawBox(left - 2, top - 2, right + 2, bottom + 2, kDropBoxFocusOutline);
        g.DrawBox(left + 1, top + 1, right - 1, bottom - 1, kDropBoxDotScreen);
        g.RestoreState();
    }

    if (!text.IsEmpty()) {
        g.SaveState();
        // The caption is cut captionGap pixels before the value part; with no room left of that it
        // is not drawn.
        if (SetDropClip(g, left, top, valueLeft - ControlLayoutValues().captionGap, bottom)) {
            g.SetSchemeColor(kSlotText, focusedLook && focused ? kDropCaptionFocused : kDropCaption);
            g.DrawText(left, centreY, kTextMiddle, 0, text);
        }
        g.RestoreState();
    }

    g.SetSchemeColor(5, kDropValueFace);
    // DrawValue sets its own clip, font and colours and does not undo them; this pair does it for
    // every subclass.
    g.SaveState();
    DrawValue(top, centreY, valueLeft, focusedLook);
    g.RestoreState();

    const i32 buttonLeft = right - kDropButtonWidth;
    if (!open) {
        g.DrawBox(buttonLeft, top, right, bottom, kDropBoxButton);
        if (focused) {
            // Drawn after the button's box so that the dots lie on top of it.
            g.SaveState();
            g.SetSchemeColor(0, kDropFocus);
            g.DrawBox(buttonLeft + 1, top + 1, right, bottom, kDropBoxDotScreen);
            g.RestoreState();
        }
        Separator(g, buttonLeft, top, top + 12, bottom, kDropSeparatorTop, kDropSeparatorBottom);
    } else {
        // The open look: no bottom edge, the box runs on into the list below it.
        const i32 split = top + 11 < bottom ? top + 11 : bottom + 1;
        // With top 100 and bottom 130 the split is 111: the upper colour covers rows 100 to 110,
        // the lower 111 to 130. When top + 11 reaches bottom, the split is bottom + 1 and the
        // upper colour takes the whole edge.
        EdgeLine(g, kDropOpenEdgeTop, valueLeft, top, split - 1);
        EdgeLine(g, kDropOpenEdgeTop, right, top, split - 1);
        EdgeLine(g, kDropOpenEdgeBottom, valueLeft, split, bottom);
        EdgeLine(g, kDropOpenEdgeBottom, right, split, bottom);
        g.SetSchemeColor(0, i32(kDropOpenEdgeTop));
        g.DrawHLineRaw(valueLeft, top, right);
        // The corner pixels overwrite the ends of the edges just drawn. dx counts inwards from
        // either side, and a line from x to x is a single pixel.
        for (const tDropCornerPixel& c : kDropOpenCorners) {
            const i32 x = c.right ? right - c.dx : valueLeft + c.dx;
            g.SetSchemeColor(0, i32(c.colorId));
            g.DrawHLineRaw(x, top + c.dy, x);
        }
        Separator(g, buttonLeft, top, top + 11, bottom, kDropOpenSeparatorTop, kDropOpenSeparatorBottom);
    }

    if (inner) {
        g.SetImageGroup(kDropImageGroup);
        g.DrawImage(right - 13, centreY - 2, open ? kDropArrowOpen : kDropArrowClosed, false, false);
    }
    // Last, so that the choices cover whatever they overlap.
    if (open) DrawOpenList(focusedLook);
    g.RestoreState();
}
