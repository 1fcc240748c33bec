// The dial's scale: the label and tick steps for a span, the ticks of a range, and the
// bottom zoom's ticks of the split ring. Pure arithmetic, so that it can be tested apart
// from the drawing.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "sonarui/flasher/flasher_range.h"

// Label step L and tick step T: the first of the first 15 rows whose L is at least
// span / 9.230769, else the 16th.
struct tFlasherScaleSteps {
    f64 label = 0;
    f64 tick = 0;
    bool operator==(const tFlasherScaleSteps&) const = default;
};
tFlasherScaleSteps FlasherScaleSteps(f64 span);

struct tFlasherTick {
    i32 step = 0;
    bool major = false;   // a tick with a label
    f64 value = 0;        // the depth it stands for
    bool endFont = false; // the label at the range's end, in the larger font
};

// At most a turn's worth of ticks; FlasherScaleTicks never gives more.
inline constexpr i32 kFlasherMaxTicks = 192;

// The ticks from one tick step past the range's start up to its end (on the whole ring
// one tick step less, as the end meets the start at the top). A value farther than half a
// dial step from the nearest multiple of L is a minor tick. Returns how many were written
// (0 for a range that is not usable).
i32 FlasherScaleTicks(const tFlasherRange& range, u16 ringMode, tFlasherTick* out, i32 max);

// A scale label: one decimal when L is below 1, else a whole number.
tString FlasherScaleLabel(f64 value, const tFlasherScaleSteps& steps);
// The range start's label at step 0: a whole number when its fraction is at most a tenth
// of it (0 included), else one decimal.
tString FlasherStartLabel(f32 start);

// The bottom zoom of the split ring: 13 ticks on the second half, n = 0..12 at step
// ((p / 7) x 164 / 360) / 2 + 96 with p = 360 + 180 n; the even ones with the label n / 2
// (feet above the depth).
inline constexpr i32 kFlasherZoomTicks = 13;
i32 FlasherZoomTickStep(i32 n);
