#include "controls/slider/vertical_slider.h"

#include "controls/slider/slider_scale.h"
#include "graphics/colors/color_ids.h"
#include "lib/math/geometry_rect.h"

namespace {

constexpr i32 kBoxTwoToneColumns = 24;
constexpr i32 kBoxSunkenFilled = 4;
constexpr i32 kBoxSunkenHighlighted = 6;

// Repeats of a held key before its step starts growing, and how far it grows.
constexpr i32 kSteadyRepeats = 4;
constexpr i32 kMaxStepFactor = 5;

// The next step of a held key: the first repeats only count, then the step grows by 1 a
// repeat up to kMaxStepFactor x step.
void Accelerate(i16& keyStep, i16& repeats, i32 step) {
    i32 next = keyStep < step ? step : keyStep;
    if (repeats < kSteadyRepeats) {
        ++repeats;
    } else if (next < kMaxStepFactor * step) {
        ++next;
    }
    keyStep = ClampToI16(next);
}

// The colour id of a scale row: rows pair up (first, second) in each band.
u32 ScaleColor(i32 y, i32 top, i32 band1Y, i32 band2Y) {
    const bool second = (y - top) % 4 == 1;
    const u32 first = y < band1Y ? kColorSliderHighA : y < band2Y ? kColorSliderMidA : kColorSliderLowA;
    return first + (second ? 1u : 0u);
}

} // namespace

tVSlider::tVSlider(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tEnterableControl(topLeft, size, s) {
    LayOut();
}

u32 tVSlider::GetTypeId() const { return kControlVSlider; }

void tVSlider::OnRectChanged() { LayOut(); }

void tVSlider::LayOut() {
    const i32 h = height;
    const i32 w = width;
    trackBottom = ClampToI16(i32(bottom) - 2 + (h % 2 == 0 ? 1 : 0));
    trackHeight = ClampToI16(h - 4);
    trackTop = ClampToI16(i32(trackBottom) - trackHeight);
    trackX = ClampToI16(i32(left) + (w - kTrackWidth) / 2);
    thumbX = ClampToI16(i32(left) + (w - kThumbWidth) / 2);
    band2Y = ClampToI16(i32(top) + 2 * (h - 4) / 3);
    band1Y = ClampToI16(i32(top) + (h - 4) / 3);
    UpdateThumb();
}

void tVSlider::UpdateThumb() {
    // The thumb stands on the track's top row at the maximum and on its bottom row at the
    // minimum: its middle runs between 5 rows inside either end, so that it never reaches
    // below the control.
    const i32 half = kThumbHeight / 2;
    const i32 travel = i32(trackHeight) - 2 * half;
    thumbY = ClampToI16(i32(trackBottom) - half - ValueOffset(value, minimum, maximum, travel) - half);
}

void tVSlider::SetValue(i16 v) {
    value = i16(ClampValue(v, minimum, maximum));
    UpdateThumb();
}

void tVSlider::SetRange(i16 a, i16 b) {
    minimum = a < b ? a : b;
    maximum = a < b ? b : a;
    value = i16(ClampValue(value, minimum, maximum));
    LayOut();
}

u8 tVSlider::OnDownKey(u8 down) {
    const i32 s = EffectiveStep(step);
    if (!down) {
        downStep = i16(s);
        downRepeat = 0;
        return 0;
    }
    Accelerate(downStep, downRepeat, s);
    if (i32(minimum) + downStep <= value) {
        value = i16(value - downStep);
    } else if (value == minimum) {
        return 1;
    } else {
        value = minimum;
    }
    UpdateThumb();
    return 0;
}

u8 tVSlider::OnUpKey(u8 down) {
    const i32 s = EffectiveStep(step);
    if (!down) {
        upStep = i16(s);
        upRepeat = 0;
        return 0;
    }
    Accelerate(upStep, upRepeat, s);
    if (value <= i32(maximum) - upStep) {
        value = i16(value + upStep);
    } else if (value == maximum) {
        return 1;
    } else {
        value = maximum;
    }
    UpdateThumb();
    return 0;
}

u8 tVSlider::SetEditMode(u8 on) {
    editMode = on;
    if (on) savedValue = value;
    return on;
}

void tVSlider::CancelEdit() {
    if (editMode) SetValue(savedValue);
    editMode = 0;
}

void tVSlider::Draw(u8) {
    if (!enabled) return;
    DrawScale();
    tGraphicStream& s = *stream;
    s.DrawBox(trackX, top, trackX + kTrackWidth - 1, bottom, kBoxTwoToneColumns);
    s.DrawBox(thumbX, thumbY, thumbX + kThumbWidth - 1, thumbY + kThumbHeight - 1,
              focused ? kBoxSunkenHighlighted : kBoxSunkenFilled);
}

void tVSlider::DrawScale() {
    tGraphicStream& s = *stream;
    // Only the rows inside the clip: the loop is bounded by the canvas, not the control.
    tRect clip;
    s.GetClipRect(&clip);
    const i32 first = i32(top) + 2 > clip.top ? i32(top) + 2 : clip.top;
    const i32 last = i32(bottom) - 2 < clip.bottom ? i32(bottom) - 2 : clip.bottom;
    const i32 leftEnd = i32(trackX) - 1;
    const i32 rightStart = i32(trackX) + kTrackWidth;
    const i32 rightEnd = 2 * i32(trackX) - left + kTrackWidth - 1;
    for (i32 y = first; y <= last; ++y) {
        if ((y - top) % 4 >= 2) continue;
        s.SetSchemeColor(0, i32(ScaleColor(y, top, band1Y, band2Y)));
        s.DrawHLine(left, y, leftEnd);
        s.DrawHLine(rightStart, y, rightEnd);
    }
}
