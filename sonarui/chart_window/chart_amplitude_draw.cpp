// The amplitude column: the newest column of the pane's column slot as a bar per row
// (its samples above the noise floor, from the column's threshold on), in the chart's
// colours, beside the depth scale.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/chart_window/depth_range.h"
#include "sonarui/chart_window/sonar_chart_window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr i32 kFillStyle = 0;
// The bands of the chart stream's maps: the water column and below the bottom.
constexpr i32 kWaterBand = 1;
constexpr i32 kBottomBand = 2;

// The chart's colours of a channel, copied out under the sonar server's mutex.
struct tAmplitudeColours {
    u8 water[256] = {};
    u8 bottom[256] = {};
    u8 background = 0;
};

tAmplitudeColours ColoursOf(u32 channel) {
    tAmplitudeColours c;
    tSonarServer& server = SonarServer();
    tMutexGuard hold(server.Mutex());
    const tChartStream& stream = server.streams.channel[channel & 1];
    std::memcpy(c.water, stream.Map(kWaterBand), sizeof c.water);
    std::memcpy(c.bottom, stream.Map(kBottomBand), sizeof c.bottom);
    c.background = stream.BackgroundColour(kWaterBand);
    return c;
}

} // namespace

void tWndSonarSonar::DrawAmplitudeColumn(const tChartPane& pane, const tColumnSpan& column) {
    tGraphicStream& s = *Stream();
    static tSonarAmplitudeColumn latest;  // the GroupManager task's alone
    const bool any = SonarSource().Status().ReadAmplitudeColumn(pane.columnSlot, &latest);
    const bool sameRange = HeldRound(latest.rangeStart) == HeldRound(record7_.rangeStart) &&
                           HeldRound(latest.rangeEnd) == HeldRound(record7_.rangeEnd);
    if (!record7_.sonarOn || !sameRange || !any) {
        s.SetSchemeColor(5, kColorSonarPaneEmpty);
        s.DrawBox(column.left, y + 1, column.right, Bottom(), kFillStyle);
        s.SetSchemeColor(5, kColorWindowBack);
        return;
    }
    const tAmplitudeColours colours = ColoursOf(pane.columnSlot);
    const i32 threshold = latest.threshold != 0 ? latest.threshold : 1;
    const i32 width = column.right - column.left;
    const i32 rows = pane.h;
    const i32 level = std::clamp<i32>(pane.level, 0, kMaxSonarZoomLevel);
    // Each row covers 2^(2 - level) samples of the 1920-sample column.
    const i32 step = 1 << (kMaxSonarZoomLevel - level);
    i32 index = (view_.zoomOffset[level] + y) * step;
    i32 accumulator = 0;
    for (i32 row = 0; row < rows && index < latest.sampleCount; ++row) {
        // The sample above the noise floor there; below the bottom in the bottom's colours.
        const i32 v = std::max(latest.samples[index] - latest.noiseFloor[index], 0);
        const i32 end = v >= threshold ? column.left + 2 + (v - threshold) * (width - 2) / (256 - threshold) : column.left;
        const bool belowBottom = latest.boundaryIndex != 0 && index >= latest.boundaryIndex;
        const u8* map = belowBottom ? colours.bottom : colours.water;
        s.DrawHLineColor(column.left, y + row, end, map[v]);
        if (end < column.right) s.DrawHLineColor(end + 1, y + row, column.right, colours.background);
        if (!rangeFollow_) {
            index += step;
            continue;
        }
        // A shorter pane walks the column proportionally faster.
        accumulator += kSonarColumnRows;
        do {
            index += step;
            accumulator -= 4 * rows;
        } while (accumulator >= 4 * rows);
    }
    s.SetSchemeColor(5, kColorWindowBack);
}
