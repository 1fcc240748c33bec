// tScrollBar (type 3): the bar that list boxes and text views embed. It shows where the
// visible window (visibleFirst..visibleLast) lies in the range (rangeMin..rangeMax) as a
// thumb between two arrow buttons; it never takes the focus.
//
// The thumb is kept in pixels inside the track (the bar's length less both buttons and one
// pixel): thumbStart..thumbEnd, counted from rangeMin, at least minThumb long and slid back
// inside the track. A track no longer than minThumb, or a thumb that would fill it, leaves
// nothing to scroll: the bar then draws nothing unless alwaysShow is set.
#pragma once

#include "controls/base/control.h"

// The thickness of the bars the controls embed, and the length of each arrow button.
inline constexpr u16 kScrollBarThickness = 15;

class tScrollBar : public tControl {
public:
    tScrollBar(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 vertical);

    u32 GetTypeId() const override { return kControlScrollBar; }
    void Draw(u8 focusedLook) override;
    // The thumb follows the new length.
    void OnRectChanged() override;

    // rangeMin := the smaller, rangeMax := the larger.
    void SetRange(i32 a, i32 b);
    // At least 1.
    void SetMinThumb(i32 n);
    // The window moved inside the range, keeping its length where the range allows it:
    // (-5, 10) in 0..100 gives 0..15, (95, 110) gives 85..100.
    void SetVisible(i32 first, i32 last);

    // The track's length in pixels (may be 0 or less for a short bar).
    i32 TrackLength() const;

    u16 buttonSize = kScrollBarThickness;
    u8 vertical = 0;
    u8 thumbPressed = 0;
    i32 rangeMin = 0;
    i32 rangeMax = 100;
    i32 visibleFirst = 0;
    i32 visibleLast = 0;
    u16 minThumb = 16;
    u8 nothingToScroll = 0;
    i16 thumbStart = 0;
    i16 thumbEnd = 0;
    u8 alwaysShow = 0;

private:
    void UpdateThumb();
};
