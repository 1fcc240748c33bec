/*
 * Computes what a level bar looks like, apart from the drawing itself. ComputeLayout derives the
 * geometry of both styles from the size, SegmentLevel and WedgeRowLevel turn a position into a
 * level, and the colour methods compare that level with the current one through the bands. Code
 * that changes the range or the bands directly has to call UpdateValidity afterwards.
 */
#include "controls/level_bar/level_bar.h"

// During base construction a virtual call cannot reach this class's OnRectChanged, so the first
// layout is computed here.
tVBar::tVBar(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tControl(topLeft, size, s) {
    ComputeLayout();
}

void tVBar::OnRectChanged() {
    ComputeLayout();
}

void tVBar::ComputeLayout() {
    const i32 w = width;
    const i32 h = height;
    // Under 17 pixels no segment fits, and one segment has no step to its neighbour.
    segmentCount = w >= 17 ? (w - 9) / 8 : 0;
    // At 50 by 50 there are (50 - 9) / 8 = 5 segments, the step is (50 - 10 - 8) / 4 = 8 and the
    // base 50 - 32 - 8 = 10.
    segmentStep = segmentCount > 1 ? (h - h / 5 - 8) / (segmentCount - 1) : 0;
    if (segmentStep < 0) segmentStep = 0;
    segmentBase = h - (segmentCount - 1) * segmentStep - 8;
    wedgeHeight = h - 8;
    wedgeThird = wedgeHeight / 3;
    wedgeTwoThirds = 2 * wedgeHeight / 3;
}

// Only the upper end is clamped; a level below levelMin is kept.
void tVBar::SetLevel(i16 v) {
    level = v > levelMax ? levelMax : v;
}

void tVBar::SetStyle(u16 style) {
    barStyle = style == kLevelBarSegments ? kLevelBarSegments : kLevelBarWedge;
}

void tVBar::SetDefaultBands() {
    // The edges are levels: a third and two thirds of the range above levelMin.
    const i32 t = (i32(levelMax) - levelMin) / 3;
    // For 0..10 the third is 3, giving edges 0, 3, 6 and 10. A band excludes its low edge, so
    // levelMin itself lies in none of them.
    const i16 first = i16(levelMin + t);
    const i16 second = i16(levelMin + 2 * t);
    lowBand = {levelMin, first};
    middleBand = {first, second};
    highBand = {second, levelMax};
    UpdateValidity();
}

void tVBar::UpdateValidity() {
    rangeValid = levelMax >= levelMin;
    bandsValid = lowBand.high >= lowBand.low && middleBand.high >= middleBand.low &&
                 highBand.high >= highBand.low;
}

i32 tVBar::SegmentLevel(i32 k) const {
    if (segmentCount < 1) return levelMin;
    const i64 share = i64(i32(levelMax) - levelMin) * k;
    i64 q = share / segmentCount;
    // Ten levels on four segments: k = 1 gives 10 / 4 = 2 remainder 2, exactly half, so it stays
    // 2.
    if (2 * (share % segmentCount) > segmentCount) ++q;
    return i32(q) + levelMin;
}

i32 tVBar::WedgeRowLevel(i32 y) const {
    if (wedgeHeight < 1) return levelMin;
    const i64 fromBase = i64(bottom - 4) - y;
    return i32(fromBase * (i32(levelMax) - levelMin) / wedgeHeight) + levelMin;
}

// With the default bands and level 5, v = 4 shares the middle band, while v = 2 lies in the low
// band, which does not hold 5, and gives null.
const tLevelColors* tVBar::SharedBandColors(i32 v) const {
    if (!bandsValid) return nullptr;
    if (highBand.Holds(v) && highBand.Holds(level)) return &highColors;
    if (middleBand.Holds(v) && middleBand.Holds(level)) return &middleColors;
    if (lowBand.Holds(v) && lowBand.Holds(level)) return &lowColors;
    return nullptr;
}

const tLevelColors& tVBar::SegmentColors(i32 segmentLevel) const {
    if (segmentLevel > level || segmentLevel < levelMin) return aboveColors;
    const tLevelColors* band = SharedBandColors(segmentLevel);
    return band ? *band : outsideColors;
}

const tLevelColors& tVBar::WedgeRowColors(i32 rowLevel) const {
    if (rowLevel > level) return level == levelMax ? highColors : aboveColors;
    const tLevelColors* band = SharedBandColors(rowLevel);
    return band ? *band : outsideColors;
}

void tVBar::Draw(u8) {
    tGraphicStream* s = Stream();
    if (!enabled || !s) return;
    if (barStyle == kLevelBarSegments) {
        DrawSegments();
    } else if (barStyle == kLevelBarWedge) {
        DrawWedge();
    }
}
