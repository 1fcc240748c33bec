// The "Range" row's list: "Auto", then the depth unit's ladder of ranges (sonar/range/
// range_scales.h) as far as the model's deepest range, then "Custom" (which opens the
// custom range window). A ladder entry sets the range 0 .. that depth with auto range
// off; record 7 keeps the range in feet.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "sonar/range/range_scales.h"
#include "sonar/records/sonar_records.h"

inline constexpr u32 kRangeAutoEntry = 0;

struct tRangeList {
    u32 unit = kRangeUnitFeet;  // the depth unit: 0 feet, 1 fathoms, 2 metres
    u32 ladderCount = 0;
    i32 ladder[kRangeLadderSize] = {}; // in the unit
    u32 Count() const { return ladderCount + 2; }
    u32 CustomEntry() const { return ladderCount + 1; }
    bool IsLadderEntry(u32 entry) const { return entry >= 1 && entry <= ladderCount; }
};

// The ladder entries of the unit whose depth in feet is at most maxRangeFeet.
tRangeList MakeRangeList(u32 unit, u16 maxRangeFeet);
// What record 7 shows as: Auto while its auto range flag is set, the ladder entry of a
// range from 0 to that entry's depth, else Custom.
u32 RangeListSelection(const tRangeList& list, const tSonarRecord7& range);
// A ladder entry's depth in feet.
f32 RangeEntryFeet(const tRangeList& list, u32 entry);
// "Auto", "60 ft", "Custom" ... in the language.
tString RangeEntryText(const tRangeList& list, u32 entry, u32 language);
