// What a range change does to the primary views, channel 1's drawing switch and the
// handle forms of the history lookups.
#include "graphics/stream/graphic_stream.h"
#include "kernel/array.h"
#include "kernel/interrupt.h"
#include "lib/math/math_round.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_conversion.h"
#include "sonar/views/range_row_map.h"
#include "sonar/views/view_pixels.h"

#include <algorithm>
#include <cmath>

// Gives the operation a fresh stream on each primary canvas. RescaleViewRows and MoveViewRange
// read their ranges from the shared views state, so that must be set before the walk.
void tSonarServer::ForEachPrimaryView(tPrimaryViewOperation operation) {
    for (u16 i = 0; i < charts.Count(); ++i) {
        tSonarChart* view = charts.At(i);
        if (view->History()) continue;
        tGraphicStream stream;
        stream.AttachCanvas(view->Canvas());
        (this->*operation)(stream, view);
    }
}

void tSonarServer::RescaleViewRows(tGraphicStream& stream, tSonarChart* view) {
    const f32 oldEnd = views.rescaleOldEnd;
    const f32 newEnd = views.rescaleNewEnd;
    // Written as negated comparisons so that a NaN is turned away as well as zero and negative
    // ends.
    if (!view || !(newEnd > 0) || !(oldEnd > 0)) return;
    const i32 h = view->Shape().height;
    // The rows that the old picture takes up in the new range: 480 rows going from 60 to 120 give
    // 240, and going from 60 to 30 give 960, of which the lower part no longer fits.
    const i32 newRows = RoundToInt(std::clamp<f64>(f64(oldEnd) * h / newEnd, 1, 32767));
    const u8 background = ChannelBackground(view->Channel());
    stream.SetColor(5, background);
    stream.ResampleRows(0, 0, view->Shape().width - 1, h - 1, 1, 1, h, newRows);
    if (!view->HasColumnRecords()) return;
    // Rounds rows of 0 or more up: with h 480 and newRows 240, row 101 becomes 51. The product is
    // 64-bit so that it cannot overflow.
    auto rescale = [&](i32 v) { return i32((i64(v) * newRows + h - 1) / h); };
    for (i32 i = 0; i < view->Size(); ++i) {
        tChartViewEntry& r = view->EntryAt(i);
        // Such a record has no image on the canvas, so there is nothing to move.
        if (r.bottomCanvasRow <= 0) continue;
        r.surfaceRow = i16(std::clamp(rescale(r.surfaceRow), -32768, 32767));
        // Zero means no bottom and must stay zero; a real bottom is kept at 1 or more so that it
        // never turns into that mark.
        if (r.bottomRow != 0) r.bottomRow = i16(std::clamp(rescale(r.bottomRow), 1, 32767));
        r.bottomCanvasRow = i16(std::clamp(rescale(r.bottomCanvasRow), 0, h));
    }
}

void tSonarServer::MoveViewRange(tGraphicStream&, tSonarChart* view) {
    if (!view) return;
    const tChartViewsState::tRangeMove& move = views.rangeMove;
    const i32 h = view->Shape().height;
    const tRangeRowMap rows = tRangeRowMap::Of(move.oldTop, move.oldEnd, move.newTop, move.newEnd, h);
    // The records' surface and bottom rows count display rows rather than canvas rows, and a map's
    // offset depends on the row count, so they need a map of their own.
    const tRangeRowMap samples = tRangeRowMap::Of(move.oldTop, move.oldEnd, move.newTop, move.newEnd, kSonarDisplayRows);
    const u8 background = ChannelBackground(view->Channel());
    tArray<u8> column;
    tArray<i32> source; // the old row each row takes, the same in every column
    // Both buffers are obtained before anything changes, so a failure leaves pixels and records
    // still agreeing.
    if (h <= 0 || !column.Allocate(u32(h)) || !source.Allocate(u32(h))) return;
    for (i32 y = 0; y < h; ++y) {
        // The small addition keeps a row that should be exactly 200 from dropping to 199 through
        // rounding. Going from 0..60 to 0..120 with h 480, row 100 takes old row 200, and row 240
        // reaches 480, past the old end.
        const f64 from = std::floor(rows.OldRow(f64(y)) + 1e-6);
        *source.At(u32(y)) = from < 0 ? -1 : (from >= h ? h : i32(from));
    }
    {
        tServerLockGuard graphics(GraphicsLock());
        const tViewPixels pixels = tViewPixels::Of(view->Canvas());
        if (!pixels.Valid()) return;
        // Each row takes the old row at its depth: no echo above the old range's top,
        // the background below its end (as a rescale leaves it).
        for (i32 x = 0; x < pixels.Width(); ++x) {
            u8* old = column.At(0);
            // The column is copied whole first, because a row may take its value from one that the
            // next loop has already overwritten.
            for (i32 y = 0; y < h; ++y) old[y] = *pixels.At(x, y);
            for (i32 y = 0; y < h; ++y) {
                const i32 from = *source.At(u32(y));
                *pixels.At(x, y) = from < 0 ? u8(0) : (from >= h ? background : old[from]);
            }
            PreemptionPoint();
        }
    }
    if (!view->HasColumnRecords()) return;
    for (i32 i = 0; i < view->Size(); ++i) {
        tChartViewEntry& r = view->EntryAt(i);
        if (r.bottomCanvasRow <= 0) continue;
        r.surfaceRow = i16(std::clamp(samples.NewRowCeil(r.surfaceRow), 0, 32767));
        if (r.bottomRow != 0) r.bottomRow = i16(std::clamp(samples.NewRowCeil(r.bottomRow), 1, 32767));
        r.bottomCanvasRow = i16(std::clamp(rows.NewRowCeil(r.bottomCanvasRow), 0, h));
    }
}

// Switches primary and derived canvases of channel 1 alike, then stores the state so that
// MakeChart gives it to views made later.
void tSonarServer::EnableSecondChannelViews(u8 off) {
    const u8 on = off ? 0 : 1;
    for (u16 i = 0; i < charts.Count(); ++i) {
        tSonarChart* view = charts.At(i);
        if (view->Channel() != 1) continue;
        tGraphicStream stream;
        stream.AttachCanvas(view->Canvas());
        stream.SetEnabled(on);
    }
    views.channelOneDrawing = on;
}

i32 tSonarServer::GetEntryIdByHandle(const tHandle& handle, i32 i) {
    // The mutex covers both the resolving and the lookup, so the plain pointer is not used outside
    // it.
    tMutexGuard hold(Mutex());
    const tSonarChart* view = ResolveChart(handle);
    return view ? view->EntryId(i) : -1;
}

i32 tSonarServer::FindViewIndexByHandle(const tHandle& handle, i32 columnNumber) {
    tMutexGuard hold(Mutex());
    const tSonarChart* view = ResolveChart(handle);
    return view ? view->FindViewIndex(columnNumber) : -1;
}
