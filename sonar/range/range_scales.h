// Depth range scales: one ladder of permitted chart ranges per depth unit (0 feet,
// 1 fathoms, 2 metres), and the two tests the automatic range makes with them. Ranges
// and depths are in the unit given; a unit above 2 is taken as feet.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kRangeUnitFeet = 0;
inline constexpr u32 kRangeUnitFathoms = 1;
inline constexpr u32 kRangeUnitMetres = 2;
inline constexpr u32 kRangeUnitCount = 3;
inline constexpr int kRangeLadderSize = 26;
// Fills the rows of a ladder that its unit does not use.
inline constexpr i32 kRangeUnused = 99999;

// The three ladders, indexed [unit][entry].
extern const i32 SonarRangeTable[kRangeUnitCount][kRangeLadderSize];

// Computes each unit's top index (the largest entry not above 10000 feet in that unit)
// once; does nothing when feet's top index is already above 0.
void InitRangeTables();
// The top index of a unit (25 feet, 23 fathoms and metres); a unit above 2 is feet's.
int RangeTopIndex(u32 unit);

// The ladder range to show for the depth, starting from the first entry not below the
// present range: one step down while the smaller range × 0.828 and the present range
// × 0.6 both exceed the depth, one step up while the depth passes 92 % of the present
// range, within entries 0..top.
f32 FindRangeForDepth(f32 range, f32 depth, u32 unit);
// True when the present range may stay for the depth: 0.6 × range ≤ depth ≤ 0.92 ×
// range and the range is a whole ladder entry below the top.
bool IsDepthInRangeWindow(f32 range, f32 depth, u32 unit);

// Feet to the unit: 1.0, 1/6, 0.3048 (a unit above 2 is feet's 1.0).
f64 RangeUnitFactor(u32 unit);
