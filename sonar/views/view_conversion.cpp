#include "sonar/views/view_conversion.h"

#include "sonar/fish/fish_symbols.h"
#include "sonar/gain/sensitivity_gain.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_geometry.h"

#include <algorithm>

namespace {

inline constexpr i32 kHighestSensitivity = 100;

// The sensitivity a column is drawn at: with automatic sensitivity the column's own plus
// the user's offset, kept within its floor..100; else the user's value.
i32 DrawnSensitivity(const tSonarServer& s, u32 channel, const tChartViewEntry& r) {
    const u32 base = (channel < 2 ? channel : 0) * 3;
    if (!s.record6[channel < 2 ? channel : 0].automaticSensitivity) return i16(s.limits.sensitivity[base]);
    const i32 wanted = std::min<i32>(r.sensitivity + i16(s.limits.offset[base]), kHighestSensitivity);
    return std::max<i32>(wanted, r.sensitivityFloor);
}

} // namespace

tColumnConversion ViewColumnConversion(const tSonarServer& s, const tSonarChart& view, const tChartViewEntry& r,
                                       i32 sourceTop, i32 shift) {
    const i32 bottom = r.bottomRow == 0 ? kSonarDisplayRows : r.bottomRow;
    tColumnConversion how;
    how.tvg = s.TvgRamp(view.Channel());
    how.tvgStart = std::max(sourceTop, 0); // rows past the ramp's 1920 entries take none
    how.rowShift = std::clamp<i32>(view.Level(), 0, kMaxViewLevel);
    how.surfaceRow = (i32(r.surfaceRow) - sourceTop) >> shift;
    how.bottomRow = (bottom - sourceTop) >> shift;
    how.fillRows = how.bottomRow;
    how.fillFlag = s.record5.d && !s.views.fillRowsHold;
    how.bandFlag = true;
    how.bandAtTop = sourceTop == 0;
    const i32 sensitivity = DrawnSensitivity(s, view.Channel(), r);
    how.gain = SensitivityToGainWithFloor(sensitivity, view.Frequency(), u8(std::clamp<i32>(r.clipFloor, 0, 255)));
    how.colourLine = SensitivityToGainWithFloor(sensitivity, view.Frequency(), 0);
    return how;
}

void DrawViewFish(tSonarServer& s, const tSonarChart& view, tGraphicStream& stream, i32 firstColumn, i32 count,
                  i32 originX, i32 originY, i32 rows) {
    if (count <= 0) return;
    // The fish of the columns either side whose symbols or depths reach into these
    // columns are drawn again over them.
    const i32 before = std::min(firstColumn, kFishDrawReach);
    tFishDrawArea area;
    area.firstColumn = u32(firstColumn - before);
    area.columnCount = u32(count + before + kFishDrawReach);
    area.origin = {originX - before, originY};
    area.topRow = view.TopRow();
    area.heightRows = rows;
    area.unitsPerRow = view.RowScale();
    area.symbolOffset = u32(std::clamp<i32>(view.Level(), 0, kMaxViewLevel));
    // Every view draws its rows at its own units per row (a scaled view's too), and so
    // do its fish.
    area.verticalScale = 1.0f;
    area.depthUnit = s.fish.depthUnit;
    area.ringWidth = view.Shape().width;
    area.ringHeight = view.Shape().height;
    s.FishTracker(view.Channel()).DrawFish(stream, area);
}

void BuildViewFishSymbols() { BuildFishSymbols(); }
