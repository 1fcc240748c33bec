// Record 7 applied: the range and chart speed. A new range rescales the primary views
// (only the bottom moved away from a top of 0) or moves their rows to the new range's
// depths, then every derived view is drawn again. A stopped sonar publishes its readings
// as not valid.
#include "graphics/stream/graphic_stream.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "lib/math/math_round.h"
#include "lib/time/time_clock.h"
#include "sonar/server/sonar_server.h"
#include "sonar/settings/settings_steps.h"
#include "sonar/views/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

inline constexpr f32 kDeepestRangeBottom = 10000.0f;
inline constexpr u16 kFastestChartSpeed = 8;

u16 ChartSpeed(const tSonarRecord7& v) { return std::min(v.chartSpeed, kFastestChartSpeed); }

void StoreRange(tSonarServer& s, const tSonarRecord7& v) {
    tKernelLockGuard tickSees;
    s.record7 = v;
    s.rangePerSample = (v.rangeEnd - v.rangeStart) / f32(kSonarDisplayRows);
    s.views.settings.rangeChangedAt = GetMilliseconds();
}

// Units per row of every view: primary views from the range, derived views from their
// parent at their own level.
void RescaleUnitsPerRow(tSonarServer& s) {
    const f32 span = s.record7.rangeEnd - s.record7.rangeStart;
    for (u16 i = 0; i < s.charts.Count(); ++i) {
        tSonarChart* view = s.charts.At(i);
        if (!view->History() && view->Shape().height > 0) view->SetRowScale(span / f32(view->Shape().height));
    }
    for (u16 i = 0; i < s.charts.Count(); ++i) {
        tSonarChart* view = s.charts.At(i);
        if (const tSonarChart* parent = view->History())
            view->SetRowScale(parent->RowScale() * f32(1 << ViewRowShift(*view)));
    }
}

// Views whose rows follow the range keep showing the same depths.
void RescaleScaledTopRows(tSonarServer& s, f32 oldEnd, f32 newEnd) {
    for (u16 i = 0; i < s.charts.Count(); ++i) {
        tSonarChart* view = s.charts.At(i);
        if (!view->History() || !view->ScaledFlag()) continue;
        const f64 top = f64(view->TopRow()) * oldEnd / newEnd;
        view->SetTopRow(ClampTopRow(*view, RoundToInt(std::clamp<f64>(top, 0, 32767))));
    }
}

} // namespace

void tSonarServer::ApplyRangeSettings(const tSonarRecord7& wanted) {
    tSonarRecord7 v = wanted;
    const tSonarRecord7 old = record7;
    const bool finite = std::isfinite(v.rangeStart) && std::isfinite(v.rangeEnd);
    v.rangeEnd = std::min(v.rangeEnd, kDeepestRangeBottom);
    if (!finite || !(v.rangeEnd > v.rangeStart)) {
        DbgPrintf("Sonar range %g..%g refused: kept %g..%g", f64(wanted.rangeStart), f64(wanted.rangeEnd),
                  f64(old.rangeStart), f64(old.rangeEnd));
        v.rangeStart = old.rangeStart;
        v.rangeEnd = old.rangeEnd;
    }

    if (v.rangeStart == old.rangeStart && v.rangeEnd == old.rangeEnd) {
        const u16 speed = ChartSpeed(v);
        StoreRange(*this, v); // the chart speed divider reads the new speed
        for (u32 c = 0; c < 2; ++c) {
            if (ChartSpeed(old) == kFastestChartSpeed && speed != kFastestChartSpeed) {
                ApplyChartSpeed(c);
            } else {
                tKernelLockGuard tickSees;
                u16& countdown = processing.channel[c].skipCountdown;
                countdown = std::min<u16>(countdown, u16(kFastestChartSpeed - speed));
            }
        }
    } else {
        if (old.rangeStart == 0 && v.rangeStart == 0) {
            views.referenceBottom = v.rangeEnd;
            views.rescaleOldEnd = old.rangeEnd;
            views.rescaleNewEnd = v.rangeEnd;
            ForEachPrimaryView(&tSonarServer::RescaleViewRows);
            RescaleScaledTopRows(*this, old.rangeEnd, v.rangeEnd);
        } else {
            // The stored columns show what they hold of the new range; the fish stay
            // with them (their depths follow the new top below).
            views.rangeMove = {old.rangeStart, old.rangeEnd, v.rangeStart, v.rangeEnd};
            ForEachPrimaryView(&tSonarServer::MoveViewRange);
        }
        SettleCurrentChannel(*this);
        StoreRange(*this, v);
        RescaleUnitsPerRow(*this);
        ApplyFishGeometry();
        RedrawAllDerivedViews(*this);
    }

    if (!record7.sonarOn) {
        {
            tKernelLockGuard tickSees;
            processing.channel[0].locked = 0;
            processing.channel[1].locked = 0;
            processing.simulatedBottom.shown = 0;
        }
        PublishDepth(processing.simulatedBottom.depth, 0, record5.b);
        // Nor are the temperatures and the water speed measured while stopped.
        tSonarTemperatures temperatures = readings.Temperatures();
        for (tSonarReading& pair : temperatures.pairs) pair.valid = 0;
        PublishTemperature(temperatures);
        tSonarReading speed = readings.Speed();
        speed.valid = 0;
        PublishWaterSpeed(speed);
    }
}
