/*
 * Turns the visible window's place in the range into thumb pixels, then paints track, thumb and
 * arrow buttons. The setters and OnRectChanged end in UpdateThumb, and Draw takes the thumb as it
 * was left. A direct write to buttonSize, minThumb or a range field therefore leaves the thumb
 * unchanged until UpdateThumb runs again.
 */
#include "controls/scroll_bar/scroll_bar.h"

namespace {

// The images of group 0 the bar draws.
constexpr i32 kTrackTile = 0;
constexpr i32 kArrowUp = 14;
constexpr i32 kArrowDown = 15;
constexpr i32 kArrowRight = 16;
constexpr i32 kArrowLeft = 17;

constexpr i32 kBoxTrack = 13;
constexpr i32 kBoxButton = 16;
constexpr i32 kBoxThumbPressed = 17;

} // namespace

tScrollBar::tScrollBar(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 isVertical)
    : tControl(topLeft, size, s), vertical(isVertical) {
    // A virtual call from the base constructor cannot reach this class's OnRectChanged, so the
    // first thumb is worked out here.
    UpdateThumb();
}

void tScrollBar::OnRectChanged() { UpdateThumb(); }

void tScrollBar::SetRange(i32 a, i32 b) {
    rangeMin = a < b ? a : b;
    rangeMax = a < b ? b : a;
    UpdateThumb();
}

void tScrollBar::SetMinThumb(i32 n) {
    minThumb = n < 1 ? u16(1) : n > 65535 ? u16(65535) : u16(n);
    UpdateThumb();
}

void tScrollBar::SetVisible(i32 first, i32 last) {
    // Held in 64 bits because shifting the window can pass the i32 range.
    i64 f = first;
    i64 l = last;
    if (f < rangeMin) {
        l += rangeMin - f;
        f = rangeMin;
    }
    if (l > rangeMax) {
        f -= l - rangeMax;
        if (f < rangeMin) f = rangeMin;
        l = rangeMax;
    }
    visibleFirst = i32(f);
    visibleLast = i32(l > f ? l : f);
    UpdateThumb();
}

// One less than the track's pixel count, because thumbEnd is inclusive: height 131 with 15-pixel
// buttons gives 100, and a thumbEnd of 100 lands on bottom - 15, the track's last row.
i32 tScrollBar::TrackLength() const { return i32(vertical ? height : width) - 2 * i32(buttonSize) - 1; }

void tScrollBar::UpdateThumb() {
    nothingToScroll = 0;
    const i64 track = TrackLength();
    if (track <= minThumb) {
        nothingToScroll = 1;
        thumbStart = thumbEnd = 0;
        return;
    }
    // Products of a long range and the track pass 32 bits: all in 64.
    i64 start = 0, end = 0;
    if (rangeMax > rangeMin) {
        const i64 n = i64(rangeMax) - rangeMin + 1;
        start = (i64(visibleFirst) - rangeMin) * track / n;
        end = (i64(visibleLast) - rangeMin + 1) * track / n;
    }
    // The missing length is added on both sides, an odd pixel going to the start. In 0..100 with a
    // track of 101, the window 50..59 gives 50..60; 6 short of 16, it becomes 47..63.
    if (end - start < minThumb) {
        const i64 d = minThumb - (end - start);
        start -= (d + 1) >> 1;
        end += d >> 1;
    }
    if (start < 0) {
        if (end >= start + track) {
            // The window lies beyond both ends: the thumb fills the track.
            nothingToScroll = 1;
            start = 0;
            end = track;
        } else {
            // Slides the thumb without changing its length: -8..8 becomes 0..16.
            end -= start;
            start = 0;
        }
    }
    if (end > track) {
        if (start > track - end) {
            start = start - end + track;
            end = track;
        } else {
            nothingToScroll = 1;
            start = 0;
        }
    }
    thumbStart = ClampToI16(start);
    thumbEnd = ClampToI16(end);
}

void tScrollBar::Draw(u8) {
    if (!enabled || (nothingToScroll && !alwaysShow) || !stream) return;
    tGraphicStream& g = *stream;
    g.SetImageGroup(0);
    g.SelectImage(kTrackTile);
    const i32 bs = buttonSize;
    const i32 thumbBox = thumbPressed ? kBoxThumbPressed : kBoxButton;
    if (vertical) {
        g.DrawBox(left, top + bs, right, bottom - bs, kBoxTrack);
        // Drawn after the track so that it lies over it.
        g.DrawBox(left, top + bs + thumbStart, right, top + bs + thumbEnd, thumbBox);
        g.DrawBox(left, top, right, top + bs - 1, kBoxButton);
        g.DrawImage(left + width / 2 - 4, top + bs / 2 - 2, kArrowUp, false, false);
        g.DrawBox(left, bottom - bs + 1, right, bottom, kBoxButton);
        g.DrawImage(left + width / 2 - 4, bottom - bs / 2 - 2, kArrowDown, false, false);
    } else {
        g.DrawBox(left + bs, top, right - bs, bottom, kBoxTrack);
        g.DrawBox(left + bs + thumbStart, top, left + bs + thumbEnd, bottom, thumbBox);
        g.DrawBox(left, top, left + bs - 1, bottom, kBoxButton);
        g.DrawImage(left + bs / 2 - 2, top + height / 2 - 4, kArrowLeft, false, false);
        g.DrawBox(right - bs + 1, top, right, bottom, kBoxButton);
        g.DrawImage(right - bs / 2 - 2, top + height / 2 - 4, kArrowRight, false, false);
    }
}
