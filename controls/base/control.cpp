/*
 * Keeps a control's rectangle, caption and font in step with the sizes derived from them. Corner
 * changes end in UpdateSize, which mends crossed edges and derives width and height; SetRect and
 * the offsets then call OnRectChanged, the constructor does not. A font change must refresh the
 * metrics before the caption is measured, because the text height has the descent taken off.
 * SetText has the graphics interface fit the caption into the box from MeasuringBox and may change
 * the font as a result.
 */
#include "controls/base/control.h"

#include "controls/base/enterable_control.h"
#include "controls/base/layout_values.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"

namespace {

// Saturates instead of wrapping: -3 becomes 0 and 70000 becomes 65535.
u16 ClampToU16(i64 v) { return v < 0 ? u16(0) : v > 65535 ? u16(65535) : u16(v); }

i32 ClampToI32(i64 v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : i32(v); }

} // namespace

u16 HeightWithoutDescent(i32 height, u16 descent) { return ClampToU16(i64(height) - descent); }

tControl::tControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s) {
    left = topLeft.x;
    top = topLeft.y;
    // Corners are inclusive: left 10 and width 100 give right 109. Near the limit the edge is cut
    // and UpdateSize shrinks the width to match: left 32700 and width 100 give right 32767 and
    // width 68.
    right = ClampToI16(i64(left) + size.width - 1);
    bottom = ClampToI16(i64(top) + size.height - 1);
    UpdateSize();
    stream.Assign(&s);
    // The caption is still empty, so this loads the metrics without measuring any text.
    SetFont(kDefaultControlFont);
}

void tControl::Draw(u8) {}

void tControl::MeasuringBox(i32& boxWidth, i32& boxHeight) const {
    boxWidth = i32(width) - 1;
    // The descent is added because textHeight leaves it out. A control of 100 by 20 with descent 4
    // measures in 99 by 23, or 95 by 19 as a push button.
    boxHeight = i32(height) + fontMetricA - 1;
    if (pushButton) {
        boxWidth -= 4;
        boxHeight -= 4;
    }
    if (enterable) {
        // The cast relies on `enterable` being set only in objects that are tEnterableControl.
        const auto& e = static_cast<const tEnterableControl&>(*this);
        if (e.hasCaptionShare) {
            // Replaces the width, including any push button cut: width 200 with a share of 40
            // gives 79.
            boxWidth = ClampToI32(i64(width) * e.captionShare / 100 - 1);
        } else if (e.captionAbove) {
            boxHeight >>= 1;
        }
    }
    // A control too small for any text measures in an empty box.
    if (boxWidth < 0) boxWidth = 0;
    if (boxHeight < 0) boxHeight = 0;
}

void tControl::SetText(const tString& given, u8 fitFont) {
    const tString original(given); // `given` may be our own caption
    i32 boxWidth = 0;
    i32 boxHeight = 0;
    MeasuringBox(boxWidth, boxHeight);

    const i32 fontId = font;
    i32 fittedFont = 0;
    tString fitted;
    tTextSize size;
    const u32 result =
        tInterfaceGraphics().FitText(&fontId, &original, &boxWidth, &boxHeight, &fittedFont, &fitted, &size);
    textWidth = ClampToU16(size.width);
    if (fitFont) {
        text = fitted;
        if (result == 0 && fittedFont != font) {
            // Set directly, since SetFont would measure the caption a second time. The metrics are
            // refreshed here because the height below subtracts the new font's descent.
            font = fittedFont;
            RefreshFontMetrics();
        }
    } else {
        text = original;
    }
    textHeight = HeightWithoutDescent(size.height, fontMetricA);
}

u8 tControl::SetEnabled(u8 on) {
    enabled = on;
    return on;
}

u8 tControl::IsEnabled() const { return enabled; }

tRect16& tControl::GetRect(tRect16& out) const {
    out = {left, top, right, bottom};
    return out;
}

void tControl::SetRect(tPoint16 topLeft, tPoint16 bottomRight) {
    left = topLeft.x;
    top = topLeft.y;
    right = bottomRight.x;
    bottom = bottomRight.y;
    UpdateSize();
    OnRectChanged();
}

void tControl::OnRectChanged() {}

u8 tControl::SetAutoSize(u8 on) {
    autoSize = on;
    return autoSizeCapable;
}

void tControl::SetFont(i32 fontId) {
    if (fontId == font) return;
    font = fontId;
    RefreshFontMetrics();
    if (!text.IsEmpty()) MeasureText();
}

void tControl::OffsetX(i16 dx) {
    // d and e are the moves each edge can make inside the i16 range. With left 32700, right 32760
    // and dx 50 they are 50 and 7, so both edges move 7 and the width stays 61.
    const i32 d = i32(ClampToI16(i64(left) + dx)) - left;
    const i32 e = i32(ClampToI16(i64(right) + dx)) - right;
    const i32 step = dx < 0 ? (d > e ? d : e) : (d < e ? d : e); // the smaller move keeps the size
    left = i16(left + step);
    right = i16(right + step);
    UpdateSize();
    OnRectChanged();
}

void tControl::OffsetY(i16 dy) {
    const i32 d = i32(ClampToI16(i64(top) + dy)) - top;
    const i32 e = i32(ClampToI16(i64(bottom) + dy)) - bottom;
    // For a negative delta the smaller move is the larger number: -8 is taken over -20.
    const i32 step = dy < 0 ? (d > e ? d : e) : (d < e ? d : e);
    top = i16(top + step);
    bottom = i16(bottom + step);
    UpdateSize();
    OnRectChanged();
}

void tControl::UpdateSize() {
    // An edge before its opposite one would give a negative size: the control is empty.
    if (right < left - 1) right = i16(left - 1);
    // One before the opposite edge is the empty control: top 10 with bottom 5 becomes bottom 9,
    // height 0.
    if (bottom < top - 1) bottom = i16(top - 1);
    width = u16(i32(right) - left + 1);
    height = u16(i32(bottom) - top + 1);
}

void tControl::RefreshFontMetrics() {
    i32 height = 0, descent = 0, size = 0, halo = 0;
    // All the outputs are requested, but only size and descent are kept.
    tInterfaceGraphics().GetFontMetrics(&font, &height, &descent, &size, &halo);
    fontMetricB = ClampToU16(size);
    fontMetricA = ClampToU16(descent);
}

// Uses fontMetricA as it stands, so RefreshFontMetrics must have run for the current font.
void tControl::MeasureText() {
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    textWidth = ClampToU16(size.width);
    textHeight = HeightWithoutDescent(size.height, fontMetricA);
}
