#include "controls/view_box/view_box.h"

namespace {

// Key-downs that move one step before the step grows, where the count falls back to when
// it grows, and the largest step factor.
constexpr u16 kSingleSteps = 12;
constexpr u16 kRepeatAfterGrowth = 8;
constexpr i16 kMaxMultiplier = 7;
constexpr i32 kSidewaysStep = 3;

} // namespace

// The step grows at the 13th key-down and at every 5th one after it.
void tViewBox::CountRepeat(u16& repeat) {
    if (repeat < kSingleSteps) {
        ++repeat;
        return;
    }
    if (multiplier < kMaxMultiplier) ++multiplier;
    repeat = kRepeatAfterGrowth;
}

u8 tViewBox::OnDownKey(u8 down) {
    if (!vScrollBar.enabled) return down;
    if (!down) {
        repeatDown = 0;
        multiplier = 1;
        return 0;
    }
    CountRepeat(repeatDown);
    const i32 stepPixels = i32(lineHeight) * multiplier;
    const i32 end = contentHeight - ViewHeight();
    if (vScroll + stepPixels + ViewHeight() < contentHeight) vScroll = ClampToI16(vScroll + stepPixels);
    else if (vScroll != end && end > 0) vScroll = i16(end);
    else return 1;
    Layout();
    return 0;
}

u8 tViewBox::OnUpKey(u8 down) {
    if (!vScrollBar.enabled) return down;
    if (!down) {
        repeatUp = 0;
        multiplier = 1;
        return 0;
    }
    CountRepeat(repeatUp);
    const i32 stepPixels = i32(lineHeight) * multiplier;
    const i32 end = contentHeight - ViewHeight();
    // A page ending between lines goes back onto the line grid first.
    const i32 offGrid = lineHeight > 0 && vScroll == end ? end % lineHeight : 0;
    if (vScroll <= stepPixels) {
        if (vScroll == 0) return 1;
        vScroll = 0;
    } else if (offGrid != 0) {
        vScroll = i16(vScroll - offGrid);
    } else {
        vScroll = i16(vScroll - stepPixels);
    }
    Layout();
    return 0;
}

u8 tViewBox::OnRightKey(u8 down) {
    if (!hScrollBar.enabled) return down;
    if (!down) return 0;
    const i32 viewWidth = ViewWidth();
    if (viewWidth + hScroll + kSidewaysStep < contentWidth) hScroll = i16(hScroll + kSidewaysStep);
    else if (hScroll < contentWidth - viewWidth) hScroll = i16(contentWidth - viewWidth);
    else return 1;
    Layout();
    return 0;
}

u8 tViewBox::OnLeftKey(u8 down) {
    if (!hScrollBar.enabled) return down;
    if (!down) return 0;
    if (hScroll == 0) return 1;
    hScroll = hScroll > kSidewaysStep ? i16(hScroll - kSidewaysStep) : i16(0);
    Layout();
    return 0;
}
