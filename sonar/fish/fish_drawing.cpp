// The fish ring drawn into a chart view: a symbol per fish in the visible area, and its
// depth above it with the show-depth switch on.
#include "sonar/fish/fish_tracker.h"

#include <cmath>

#include "graphics/stream/graphic_stream.h"
#include "lib/math/math_round.h"
#include "lib/text/string.h"
#include "lib/settings/units.h"
#include "sonar/fish/fish_symbols.h"

namespace {

constexpr i32 kDepthFont = 14;
constexpr i32 kDepthTextColour = 26;
constexpr i32 kDepthHaloColour = 27;
constexpr i32 kDepthAboveSymbol = 16;
constexpr i32 kDepthLeftOfSymbol = 10;

bool Usable(f32 v) { return std::isfinite(v) && v > 0; }

i32 IntoRing(i32 v, i32 size) {
    if (size <= 0) return v;
    v %= size;
    return v < 0 ? v + size : v;
}

// Runs draw at the point and, on a ring canvas, again one ring's width to the left and
// one ring's height up, so that what runs past the right or bottom edge comes in at the
// left or the top (the canvas clips what falls outside).
template <class Draw> void AtRingPoint(tIntPoint at, const tFishDrawArea& area, Draw draw) {
    const i32 x = IntoRing(at.x, area.ringWidth);
    const i32 y = IntoRing(at.y, area.ringHeight);
    for (i32 dy = 0; dy < (area.ringHeight > 0 ? 2 : 1); ++dy)
        for (i32 dx = 0; dx < (area.ringWidth > 0 ? 2 : 1); ++dx)
            draw(tIntPoint{x - dx * area.ringWidth, y - dy * area.ringHeight});
}

} // namespace

void tFishTracker::DrawFish(tGraphicStream& stream, const tFishDrawArea& area) {
    if (!Usable(area.unitsPerRow) || !Usable(area.verticalScale) || area.heightRows <= 0) return;
    const u16 first = FindFirstAfter(area.firstColumn);
    if (first == kFishNotFound) return;
    // Offsets above 2 would pick a symbol past the sixth.
    const u32 symbolOffset = area.symbolOffset > 2 ? 2 : area.symbolOffset;
    const i64 lastColumn = i64(area.firstColumn) + i64(area.columnCount);
    stream.SaveState();
    stream.SetImageGroup(kFishSymbolGroup);
    for (i16 i = i16(first);; i = i16((i + 1) % kFishRingSize)) {
        tFishRecord& record = ring_[i];
        if (i64(record.column) > lastColumn) break;
        i32 row = RoundToInt(record.depth / area.unitsPerRow) - area.topRow;
        if (area.verticalScale != 1.0f) row = TruncateToInt(f64(row) / f64(area.verticalScale));
        const i32 symbol = i32(record.sizeClass > 3 ? 3 : record.sizeClass) + i32(symbolOffset);
        const i32 x = area.origin.x - symbolSizes_[symbol].width / 2 + i32(record.column - area.firstColumn);
        if (row >= 0 && row < area.heightRows) {
            AtRingPoint({x, area.origin.y + row}, area, [&](tIntPoint at) { stream.DrawGroupImage(at, symbol); });
            record.drawn = 1;
        }
        if (showDepth_ && row - kDepthAboveSymbol >= 0 && row - kDepthAboveSymbol < area.heightRows)
            DrawDepth(stream, record, {x - kDepthLeftOfSymbol, area.origin.y + row - kDepthAboveSymbol}, area);
        if (i == head_) break;
    }
    stream.RestoreState();
}

void tFishTracker::DrawDepth(tGraphicStream& stream, const tFishRecord& record, tIntPoint at,
                             const tFishDrawArea& area) const {
    const f64 feet = f64(record.depth) + f64(firstOffset_) + f64(secondOffset_);
    const i32 shown = RoundToInt(feet * DepthUnitFactor(area.depthUnit));
    stream.SetFont(kDepthFont);
    stream.SetSchemeColor(1, kDepthTextColour);
    stream.SetSchemeColor(2, kDepthHaloColour);
    const tString text(shown, false);
    AtRingPoint(at, area, [&](tIntPoint point) { stream.DrawTextAtPoint(point, text); });
}
