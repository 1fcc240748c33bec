// tVBar: a level bar. It shows `level` between `levelMin` and `levelMax` either as a
// wedge that widens upwards, row by row (style 1), or as a row of segments rising to the
// right (style 2), each part coloured by the band it shares with the level.
//
// A state's colours are a pair of palette indices: wedge rows at an even distance from
// the top take the first and odd rows the second; a segment is outlined in the first and
// filled with the second.
#pragma once

#include "controls/base/control.h"

enum tLevelBarStyle : u16 {
    kLevelBarWedge = 1,
    kLevelBarSegments = 2,
};

// A band of levels: it holds the levels above `low` up to `high`.
struct tLevelBand {
    i16 low = 0;
    i16 high = 0;

    bool Holds(i32 v) const { return v > low && v <= high; }
};

struct tLevelColors {
    u8 first = 0;
    u8 second = 0;
};

class tVBar : public tControl {
public:
    tVBar(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlVBar; }
    void Draw(u8 focusedLook) override;
    // The layout of both styles follows the size.
    void OnRectChanged() override;

    // At most levelMax.
    void SetLevel(i16 v);
    // 1 or 2; any other value gives 1.
    void SetStyle(u16 style);
    // Three equal bands over levelMin..levelMax (the last takes the remainder).
    void SetDefaultBands();
    // rangeValid and bandsValid from the range and the bands (after changing them).
    void UpdateValidity();

    // The level of segment k (1..segmentCount, left to right): its share of the range,
    // rounded to the nearest level (halves down).
    i32 SegmentLevel(i32 k) const;
    // The level of a wedge row (y from top + 4 to bottom - 4); wedgeHeight >= 1.
    i32 WedgeRowLevel(i32 y) const;
    // The colours of a segment at `segmentLevel`, and of a wedge row at `rowLevel`.
    const tLevelColors& SegmentColors(i32 segmentLevel) const;
    const tLevelColors& WedgeRowColors(i32 rowLevel) const;

    i16 levelMin = 0;
    i16 levelMax = 10;
    tLevelBand lowBand{0, 3};
    tLevelBand middleBand{3, 6};
    tLevelBand highBand{6, 10};
    u8 rangeValid = 1;
    u8 bandsValid = 1;
    i16 level = 5;
    tLevelColors highColors{0, 15};
    tLevelColors middleColors{0, 7};
    tLevelColors lowColors{0, 8};
    tLevelColors aboveColors{0, 0};
    tLevelColors outsideColors{0, 8};
    u16 barStyle = kLevelBarWedge;

    // Layout of the segments: how many fit the width, how much shorter each is than its
    // right neighbour, and the base the rightmost one's top is measured from.
    i32 segmentCount = 0;
    i32 segmentStep = 0;
    i32 segmentBase = 0;
    // Layout of the wedge: its height and its one-third and two-third points below top.
    i32 wedgeHeight = 0;
    i32 wedgeThird = 0;
    i32 wedgeTwoThirds = 0;

private:
    void ComputeLayout();
    // The band holding both `v` and `level` (high, then middle, then low); null if none.
    const tLevelColors* SharedBandColors(i32 v) const;
    void DrawSegments();
    void DrawWedge();
};
