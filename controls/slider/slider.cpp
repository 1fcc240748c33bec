/*
 * Keeps a bounded 16-bit value and draws it as a filled horizontal bar. The geometry is cached in
 * two stages: LayOutTrack settles the bar's width and left edge, then UpdatePositions turns value
 * and range into the columns fillX and zeroX, which DrawFill reads. The second stage starts from
 * trackLeft, so it must run after the first. Code that writes the value or a limit directly has to
 * get UpdatePositions run as well, or the fill stays where it was.
 */
#include "controls/slider/slider.h"

#include "controls/base/layout_values.h"
#include "controls/base/control_drawing.h"
#include "controls/base/focus_frame.h"
#include "controls/slider/slider_scale.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {

constexpr i32 kBoxFilled = 0;
constexpr i32 kBoxPanel = 31;
constexpr i32 kBoxShadedFrame = 33;

constexpr u32 kValueTextFlags = kTextCentre | kTextMiddle | kTextHalo;
constexpr u32 kCaptionRightFlags = kTextRight | kTextMiddle;
constexpr u32 kCaptionTopFlags = kTextWrap;
constexpr u32 kCaptionFlags = kTextMiddle;

} // namespace

tSlider::tSlider(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 showCaptionFlag, u8 keep)
    : tEnterableControl(topLeft, size, s) {
    keepFlag = keep;
    showCaption = showCaptionFlag;
    if (!showCaption) {
        textWidth = 0;
        textHeight = 0;
    }
    LayOutTrack();
    UpdatePositions();
}

tSlider::tSlider(tPoint16 topLeft, tSize16 size, tGraphicStream& s, const tString& captionText, u16 barWidth)
    : tEnterableControl(topLeft, size, s) {
    showCaption = 1;
    caption = captionText;
    trackWidth = barWidth;
    // The caption and the width must be set by now: LayOutTrack tests the one and bounds the
    // other.
    LayOutTrack();
    UpdatePositions();
}

u32 tSlider::GetTypeId() const { return kControlSlider; }

void tSlider::OnRectChanged() {
    LayOutTrack();
    UpdatePositions();
}

void tSlider::LayOutTrack() {
    if (!CaptionShown()) {
        trackWidth = width;
        trackLeft = ClampToI16(i32(left) + 1);
        return;
    }
    if (trackWidth > width) trackWidth = width;
    trackLeft = ClampToI16(i32(left) + width - trackWidth);
}

void tSlider::UpdatePositions() {
    // The fill runs inside the frame. With trackLeft 10 and right 113, start is 11 and span 100;
    // value 5 in -10..10 then gives fillX 86 and zeroX 61.
    const i32 start = i32(trackLeft) + 1;
    const i32 span = (i32(right) - 2) - start;
    fillX = ClampToI16(i64(start) + ValueOffset(value, minimum, maximum, span));
    // When 0 lies outside the range this column falls outside the bar, but DrawFill uses it only
    // for ranges from below 0 to at least 1.
    zeroX = ClampToI16(i64(start) + ValueOffset(0, minimum, maximum, span));
}

void tSlider::SetValue(i16 v) {
    value = i16(ClampValue(v, minimum, maximum));
    UpdatePositions();
}

void tSlider::SetStep(u16 s) {
    step = u16(EffectiveStep(s));
    UpdatePositions();
}

void tSlider::SetRange(i16 a, i16 b) {
    minimum = a < b ? a : b;
    maximum = a < b ? b : a;
    value = i16(ClampValue(value, minimum, maximum));
    UpdatePositions();
}

u8 tSlider::OnDownKey(u8) {
    SetEditMode(0);
    return 0;
}

u8 tSlider::OnUpKey(u8) {
    SetEditMode(0);
    return 0;
}

u8 tSlider::OnLeftKey(u8 down) {
    if (!down) return 0;
    if (value <= minimum) return handBackAtEnds;
    // Taken in 32 bits, since a large step can leave the 16-bit range. Value 3 with step 5 and
    // minimum 0 gives -2 and stops at 0; the next press returns handBackAtEnds.
    const i32 next = i32(value) - EffectiveStep(step);
    value = minimum < next ? i16(next) : minimum;
    UpdatePositions();
    return 0;
}

u8 tSlider::OnRightKey(u8 down) {
    if (!down) return 0;
    if (value >= maximum) return handBackAtEnds;
    const i32 next = i32(value) + EffectiveStep(step);
    value = next < maximum ? i16(next) : maximum;
    UpdatePositions();
    return 0;
}

void tSlider::Draw(u8) {
    if (!enabled) return;
    tGraphicStream& s = *stream;
    s.SetSchemeColor(5, kColorWindowBack);
    s.DrawBox(trackLeft, top + 1, right - 1, bottom - 1, kBoxFilled);
    if (focused) DrawFocusFrame(*this);
    DrawFill();

    // The saved state covers the font, the text colours and the clip that DrawCaption narrows. The
    // caption comes last because that clip would cut the value text.
    s.SaveState();
    s.SetSchemeColor(1, kColorSliderValueText);
    s.SetSchemeColor(2, kColorSliderValueHalo);
    s.SetFont(font);
    s.DrawText((i32(trackLeft) + right - 1) / 2, (i32(top) + bottom) / 2, kValueTextFlags, 0, text);
    s.DrawBox(trackLeft - 1, top, right, bottom, kBoxShadedFrame);
    DrawCaption();
    s.RestoreState();
    s.SetSchemeColor(5, kColorWindowBack);
}

void tSlider::DrawFill() {
    i32 x0 = i32(trackLeft) + 1;
    i32 x1 = fillX;
    // A range ending at 0, such as -10..0, fails this test and fills from the left edge.
    if (minimum < 0 && maximum >= 1) {
        // From the value to 0, whichever side of 0 it is on.
        if (zeroX == fillX) return;
        x0 = zeroX < fillX ? zeroX : fillX;
        x1 = zeroX < fillX ? fillX : zeroX;
    } else if (fillX <= x0) {
        return;
    }
    stream->DrawBox(x0, top + 2, x1, bottom - 2, kBoxPanel);
}

void tSlider::DrawCaption() {
    if (!CaptionShown()) return;
    tGraphicStream& s = *stream;
    s.SetSchemeColor(1, editMode ? kColorSliderCaptionEdit : kColorSliderCaption);
    const i32 gap = ControlLayoutValues().captionGap;
    const i32 middle = (i32(top) + bottom) / 2;

    i32 x = left;
    i32 y = middle;
    u32 flags = kCaptionFlags;
    i32 clipRight = i32(right) - trackWidth - gap;
    // Right alignment wins when both flags are set: captionAtTop is then ignored and the text
    // stays on the middle line.
    if (captionRightAligned) {
        x = i32(trackLeft) - gap;
        flags = kCaptionRightFlags;
        clipRight = x;
    } else if (captionAtTop) {
        y = top;
        flags = kCaptionTopFlags;
    }

    // The caption stays inside its share of the control and the clip already set; a share
    // of no pixels shows no caption.
    if (!NarrowClip(s, tRect{left, top, clipRight, bottom})) return;
    s.DrawText(x, y, flags, 0, caption);
}
