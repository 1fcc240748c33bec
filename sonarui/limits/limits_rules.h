// The numbers of the custom range dialog: the two limits it shows for a stored range and
// the check of the limits the user entered.
//
// The user sees depths below the surface in the depth unit of the units record, whole
// units only; the stored range (record 7) is in feet below the transducer. The keel
// offset (feet, negative for a transducer below the keel's reference) converts between
// the two, so it is taken in the display unit too, as is the model's deepest range.
#pragma once

#include "kernel/types.h"

struct UnitsSettings;

struct tLimitsUnit {
    u32 unit = 0;        // 0 feet, 1 fathoms, 2 metres
    f64 factor = 1.0;    // display units per foot
    i32 minimumGap = 5;  // the unit's smallest ladder range
    i32 maximumDepth = 0; // the model's deepest range in the unit, truncated
};

// The unit of the units record (a depth word beyond 2 is feet) with the model's deepest
// range in feet.
tLimitsUnit LimitsUnitOf(const UnitsSettings& units, u32 maxRangeFeet);

struct tLimitsShown {
    i32 lower = 0;
    i32 upper = 0;
    // Both edits take editMinimum..editMaximum.
    i32 editMinimum = 0;
    i32 editMaximum = 0;
};

// The limits a stored range opens with: each end in the unit, rounded, plus the keel
// offset, truncated to 16 bits; the lower limit pushed to keep at least the smallest
// gap and at most the deepest range between them, and not below the deepest range.
tLimitsShown OpenLimits(f32 rangeTop, f32 rangeBottom, f32 keelFeet, const tLimitsUnit& unit);

enum class tLimitsVerdict : u8 {
    kAccepted,
    kGapTooSmall, // the lower limit is less than the smallest gap below the upper one
    kTooDeep,     // the lower limit is below the deepest range
};

struct tLimitsCheck {
    tLimitsVerdict verdict = tLimitsVerdict::kAccepted;
    // The depth the error quotes (the gap or the deepest range, in the unit).
    i32 quoted = 0;
    // Accepted: the new range in feet below the transducer.
    f32 rangeTop = 0;
    f32 rangeBottom = 0;
    // Accepted: the new lower limit below the transducer, in the unit.
    i32 lowerBelowTransducer = 0;
};

// Limits above the keel offset are raised to it, then the offset is taken off both.
tLimitsCheck CheckLimits(i32 lower, i32 upper, f32 keelFeet, const tLimitsUnit& unit);

// Whether a depth (feet below the surface, as the depth value reads) sits well enough
// in an accepted range for the automatic range to stay on: the range starts at the
// transducer and the depth below the transducer lies in its window.
bool KeepsAutoRange(const tLimitsCheck& accepted, f64 depthFeet, f32 keelFeet, const tLimitsUnit& unit);
