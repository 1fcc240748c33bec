// The depth scale of a chart pane: its major and minor steps, its end labels and the
// depths of its ticks and numbers.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "sonarui/chart_window/depth_range.h"

struct tScaleSteps {
    f64 major = 0;
    f64 minor = 0;
};

// The first step whose major step keeps the major labels about 55 pixels apart over
// `rows` rows; the largest when none does.
tScaleSteps ScaleStepsFor(f64 shownSpan, i32 rows);

// The top label: the shown top as a whole number when it lies within 0.09 of one, else
// with one decimal. The bottom label: the range bottom likewise, and whole from 100 on.
tString ScaleTopLabel(f64 top);
tString ScaleBottomLabel(f64 bottom);
// A major number: one decimal when the major step is below 1.
tString ScaleMajorLabel(f64 depth, const tScaleSteps& steps);

// The depths of the minor ticks (multiples of the minor step from one step below the
// shown top to one step above the shown bottom, leaving out the major step's multiples)
// and of the major numbers (multiples of the major step below the top, stopping before
// the bottom + half a row − one major step). At most `rows` of each, so a huge span
// cannot run for ages; `visit` gets each depth.
template <class F> void ForEachMinorTick(const tShownRange& range, const tScaleSteps& steps, i32 rows, F&& visit);
template <class F> void ForEachMajorNumber(const tShownRange& range, const tScaleSteps& steps, i32 rows, F&& visit);

// ---- implementation ------------------------------------------------------------------

#include <cmath>

template <class F> void ForEachMinorTick(const tShownRange& range, const tScaleSteps& steps, i32 rows, F&& visit) {
    if (!(steps.minor > 0) || !(range.span > 0)) return;
    const i64 perMajor = i64(std::lround(steps.major / steps.minor));
    f64 k = std::floor(range.top / steps.minor) + 1;
    const f64 last = range.Bottom() - steps.minor;
    for (i32 n = 0; n < rows && k * steps.minor <= last; ++n, k += 1) {
        if (perMajor > 0 && std::fmod(k, f64(perMajor)) == 0) continue;
        visit(k * steps.minor);
    }
}

template <class F> void ForEachMajorNumber(const tShownRange& range, const tScaleSteps& steps, i32 rows, F&& visit) {
    if (!(steps.major > 0) || !(range.span > 0) || rows <= 0) return;
    const f64 halfRow = range.span / rows / 2;
    const f64 stop = range.Bottom() + halfRow - steps.major;
    f64 k = std::floor(range.top / steps.major) + 1;
    for (i32 n = 0; n < rows && k * steps.major <= stop; ++n, k += 1) visit(k * steps.major);
}
