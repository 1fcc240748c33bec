// The echo ring: the hole's disc, the latest column of the pane's channel coloured through
// the window's chart stream and painted from the quarter mask, the depth indicator and the
// ring's outlines.
#include "graphics/colors/color_ids.h"
#include "graphics/server/graphics_server.h"
#include "lib/math/math_round.h"
#include "services/overlay/overlay_state.h"
#include "sonar/gain/sensitivity_gain.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/sonar_source.h"
#include "sonar/stream/chart_streams.h"
#include "sonarui/flasher/flasher_ring_samples.h"
#include "sonarui/flasher/flasher_window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr i32 kDiscStyle = 3;
constexpr i32 kHoleMargin = 11;
constexpr i32 kColourValueLimit = 50;

// The chart stream's scale of a colour value 0..50.
u16 RingScale(u16 colourValue) {
    const i32 v = std::min<i32>(colourValue, kColourValueLimit);
    return u16(256 - v * 256 / kColourValueLimit);
}


} // namespace

bool tWndSonarFlasher::ColourRing(const tFlasherPane& pane, u8* ring) {
    if (!running_ || !FlasherRangeUsable(range_)) return false;
    const f32 top = record7_.rangeStart;
    const f32 bottom = record7_.rangeEnd;
    // The channel's latest column, only when it was taken over the range the dial shows.
    tSonarSource& source = SonarSource();
    tSonarAmplitudeColumn column;
    if (!source.Status().ReadAmplitudeColumn(pane.channel, &column) || RoundToInt(column.rangeStart) != RoundToInt(top) ||
        RoundToInt(column.rangeEnd) != RoundToInt(bottom))
        return false;
    u8* samples = column.samples;

    if (variant_ == kFlasherIceVariant) SubtractFlasherIceRamp(samples, top, bottom);
    if (options_.ringMode == kFlasherSplitRing) {
        const f32 depthFeet = f32(f64(depth_) / factor_ - f64(offset_));
        FlasherSplitRing(samples, top, bottom, depthFeet, f32(1.0 / factor_), ring);
    } else {
        FlasherWholeRing(samples, ring);
    }

    const u16 sensitivity = source.DataSource().Sensitivity(pane.frequency, variant_);
    tColumnConversion how;
    how.bandFlag = false;
    how.gain = SensitivityToGain(sensitivity, pane.frequency);
    how.colourLine = SensitivityToGainWithFloor(sensitivity, pane.frequency, 0);
    chartStream_.SetScale(RingScale(record94_[pane.channel < 2 ? pane.channel : 0].value[variant_]));
    // A new table (the server's, custom ones included) is taken under the server's mutex;
    // the same one again needs neither.
    const i32 table = ValidColourTable(ColourTableForMode(record12_, AppliedColourScheme()));
    if (table != chartStream_.ColourTable() && SonarServerBuilt()) {
        tSonarServer& server = SonarServer();
        tMutexGuard hold(server.Mutex());
        chartStream_.SetColourTable(table, server.streams.tables);
    }
    chartStream_.ConvertColumn({ring, 1, kFlasherRingSamples, 0, 0, kFlasherRingSamples}, how);
    return true;
}

void tWndSonarFlasher::DrawEchoRing(const tFlasherPane& pane, i32 cx, i32 cy) {
    tGraphicStream& s = *Stream();
    const tFlasherRadii& r = geometry_.radii;
    if (r.outer <= 0) return;
    s.DrawCircle(cx, cy, r.inner - kHoleMargin, kDiscStyle);
    u8 ring[kFlasherRingBuffer];
    if (mask_.Data() && ColourRing(pane, ring)) {
        u8 maps[4][256];
        FlasherQuarterMaps(ring, maps);
        const u8* const quarters[4] = {maps[0], maps[1], maps[2], maps[3]};
        s.DrawString(cx, cy, mask_.Data(), MaskSide(), MaskSide(), quarters);
        SetOverlayDisplayReady(true);
    }
    DrawDepthIndicator(cx, cy);
    DrawOutlines(cx, cy);
}

void tWndSonarFlasher::DrawOutlines(i32 cx, i32 cy) {
    tGraphicStream& s = *Stream();
    const tFlasherRadii& r = geometry_.radii;
    s.SetSchemeColor(0, kColorInk);
    s.DrawCircle(cx, cy, r.outer + 5, 0);
    s.DrawCircle(cx, cy, r.outer + 1, 1);
    s.DrawCircle(cx, cy, r.inner, 1);
}
