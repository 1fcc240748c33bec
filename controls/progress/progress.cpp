/*
 * Holds a progress bar's limits and works out what its painters need: the colour from the
 * threshold bands, the filled pixels from percent, and the text from value and units. The value
 * and percent are separate fields, and neither is derived from the other here. The limits are kept
 * at least one apart by moving the one being set, never its neighbour.
 */
#include "controls/progress/progress.h"

#include "lib/math/geometry_rect.h"

namespace {

inline constexpr i32 kBand2 = 1;
inline constexpr i32 kBand3 = 2;

} // namespace

tProgress::tProgress(tPoint16 topLeft, tSize16 size, tGraphicStream& s)
    : tControl(topLeft, size, s) {
    units = tString("%");
    barRect = {left, top, right, bottom};
}

void tProgress::SetText(const tString& given, u8 fitFont) {
    tControl::SetText(given, fitFont);
    if (text.IsEmpty() || width >= textWidth) return;
    // Corners are inclusive: left 10 and textWidth 50 put right at 59.
    right = ClampToI16(i64(left) + textWidth - 1);
    bottom = ClampToI16(i64(top) + height - 1);
    UpdateSize();
}

// (At the ends of the i32 range the neighbour cannot be one away; it stays at the end.)
void tProgress::SetMinimum(i32 v) {
    if (v < maximum) {
        minimum = v;
    } else {
        minimum = maximum == INT32_MIN ? INT32_MIN : maximum - 1;
    }
}

void tProgress::SetMaximum(i32 v) {
    if (v > minimum) {
        maximum = v;
    } else {
        maximum = minimum == INT32_MAX ? INT32_MAX : minimum + 1;
    }
}

void tProgress::DrawAt(u8 focusedLook, tPoint16 topLeft) {
    if (tGraphicStream* s = Stream()) {
        // The control's own pixels: its corners inclusive.
        s->SetClipRect(
            tRect{topLeft.x, topLeft.y, i32(topLeft.x) + width - 1, i32(topLeft.y) + height - 1});
    }
    const u16 w = width;
    const u16 h = height;
    SetRect(topLeft, {ClampToI16(i64(topLeft.x) + w - 1), ClampToI16(i64(topLeft.y) + h - 1)});
    Draw(focusedLook);
}

i32 tProgress::BandColor() const {
    // Band 3 of both sets is tested before band 2, so it wins where bands overlap.
    if (bandsB[kBand3].Holds(value) || bandsA[kBand3].Holds(value)) return kColorAlarm;
    if (bandsB[kBand2].Holds(value) || bandsA[kBand2].Holds(value)) return kColorToolTipFace;
    return barColour;
}

i32 tProgress::FillLength(i32 span) const {
    if (percent < 0 || span <= 0) return 0;
    if (percent > 100) return span;
    // Multiplied in 64 bits and rounded down: 33 percent of 50 pixels is 16.
    return i32(i64(span) * percent / 100);
}

tString tProgress::ValueText() const {
    tString t;
    t.AppendInt(value);
    t += units;
    return t;
}
