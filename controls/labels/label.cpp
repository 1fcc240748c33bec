/*
 * Draws a label's caption in two steps: PlaceLabelText turns the alignment and the control's
 * rectangle into an anchor point and text flags, and Draw hands these to the stream. The colour
 * and font changes are bracketed by SaveState and RestoreState, so they do not leak into later
 * drawing.
 */
#include "controls/labels/label.h"

#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

// The corners are inclusive, hence the + 1: left 10 and right 20 give width 11 and a centre at 10
// + 5 = 15.
tLabelPlacement PlaceLabelText(u32 alignment, const tRect16& rect, u8 active) {
    const u32 started = active ? 0u : kTextShadow;
    const i32 width = i32(rect.right) - rect.left + 1;
    const i32 height = i32(rect.bottom) - rect.top + 1;
    const i32 middle = rect.top + ((height - 1) >> 1);
    switch (alignment) {
    case kLabelTopCentre:
        return {rect.left + ((width - 1) >> 1), rect.top, started | kTextCentre};
    case kLabelTopRight:
        return {rect.right, rect.top, started | kTextRight};
    case kLabelMiddleLeft:
    case kLabelMiddleLeftToo:
        return {rect.left, middle, kTextMiddle};
    case kLabelWrapped:
        return {rect.left, rect.top, kTextWrap};
    case kLabelMiddleRight:
        return {rect.right, middle, kTextRight | kTextMiddle};
    default:
        return {rect.left, rect.top, started};
    }
}

tLabel::tLabel(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tControl(topLeft, size, s) {}

void tLabel::Draw(u8) {
    tGraphicStream* s = Stream();
    if (!enabled || !s) return;
    tRect16 rect;
    const tLabelPlacement at = PlaceLabelText(alignment, GetRect(rect), active);
    s->SaveState();
    s->SetSchemeColor(kSlotText, kColorText);
    s->SetFont(font);
    s->DrawText(at.x, at.y, at.flags, 0, text);
    s->RestoreState();
}
