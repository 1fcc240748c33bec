// The flasher's dial: a full turn of 184 steps, step 0 at 12 o'clock and the steps
// running clockwise (screen y grows downwards). Points of the steps at a radius come from
// a quarter table of 47 entries computed once, mirrored into the other three quarters.
// The radii follow from the pane the dial stands in.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kFlasherSteps = 184;
inline constexpr i32 kFlasherQuarterSteps = 46;
inline constexpr i32 kFlasherTableEntries = kFlasherQuarterSteps + 1;

// An offset from the dial's centre.
struct tFlasherPoint {
    i16 x = 0;
    i16 y = 0;
    bool operator==(const tFlasherPoint&) const = default;
};

// A quarter table: entry i = (RoundToInt(r sin(i pi / 92)), -RoundToInt(r cos(i pi / 92))).
struct tFlasherStepTable {
    tFlasherPoint point[kFlasherTableEntries];
};

void FillFlasherStepTable(tFlasherStepTable& table, i32 radius);
// The point of a step 0..183; any other step gives (0, 0).
tFlasherPoint FlasherStepPoint(const tFlasherStepTable& table, i32 step);

// The radii of a dial in a pane w x h: outer r0 = min(w / 2 - 15, h / 2 - 15), inner
// r1 = 3 r0 / 4, the ticks' inner end r1 - 10. A pane too small for a dial gives 0s.
struct tFlasherRadii {
    i32 outer = 0;
    i32 inner = 0;
    i32 tick = 0;
    bool operator==(const tFlasherRadii&) const = default;
};
tFlasherRadii FlasherRadii(i32 paneWidth, i32 paneHeight);

// The width of the pane the dials of a flasher w wide are laid out for: the whole window
// for one dial, the left pane (w / 2 - 1) for two side by side.
i32 FlasherDialPaneWidth(i32 windowWidth, bool dual);

// The radius labels of n characters stand at (n = 1..4, patterns "0" .. "0000"): the tick
// radius less half the larger of the pattern's width plus one and a half widths of "0"
// and its height.
i32 FlasherLabelRadius(i32 tickRadius, i32 patternWidth, i32 patternHeight, i32 zeroWidth);

// The seven tables of a dial.
enum : u32 {
    kFlasherRingInnerTable = 0, // r1: the ring's inner edge
    kFlasherRingOuterTable = 1, // r0: its outer edge
    kFlasherTickTable = 2,      // r1 - 10: the ticks' inner end
    kFlasherLabelTable = 3,     // 3..6: labels of 1, 2, 3 and 4 or more characters
    kFlasherTableCount = 7,
};

struct tFlasherGeometry {
    tFlasherRadii radii;
    i32 labelRadius[4] = {};
    tFlasherStepTable tables[kFlasherTableCount];
    i32 depthFont = 0;
};

// The geometry of a dial in a pane w x h: radii and tables, the label radii measured in
// the label font and the depth read-out's font fitted to the space inside the ticks.
void BuildFlasherGeometry(tFlasherGeometry& g, i32 paneWidth, i32 paneHeight);
// The label table of a label of `length` characters.
const tFlasherStepTable& FlasherLabelTable(const tFlasherGeometry& g, i32 length);
