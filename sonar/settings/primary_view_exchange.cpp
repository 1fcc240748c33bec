/*
 * Swaps the columns, records and column counters of two chart views by way of heap copies. Each
 * view's ring is first unrolled into oldest-first order, then the other view's copy is laid out
 * from column 0, cut or padded to the width there. The graphics lock is held from before the first
 * copy until both views are rewritten.
 */
#include "sonar/settings/primary_view_exchange.h"

#include "kernel/array.h"
#include "kernel/interrupt.h"
#include "kernel/trace.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_pixels.h"

#include <algorithm>
#include <cstring>

namespace {

// A view's content in column order, oldest first: the ring from its draw column on.
struct tSavedColumns {
    tArray<u8> pixels;           // column-major, `rows` bytes a column
    tArray<tChartViewEntry> records;
    i32 columns = 0;
    i32 rows = 0;
    i32 counter = 0;
};

// Returns false when memory runs out, having changed only the copy and not the view.
bool Save(const tSonarChart& view, const tViewPixels& pixels, tSavedColumns& out) {
    out.columns = view.Size();
    out.rows = pixels.Valid() ? pixels.Height() : 0;
    out.counter = view.ColumnCounter();
    if (!out.records.Allocate(u32(out.columns))) return false;
    if (out.rows > 0 && !out.pixels.Allocate(u32(out.columns) * u32(out.rows))) return false;
    const i32 oldest = view.DrawColumn();
    for (i32 i = 0; i < out.columns; ++i) {
        // With 4 columns and the draw column at 2, the columns are saved in the order 2, 3, 0, 1.
        const i32 x = tSonarChart::WrapColumn(oldest + i, view.Size());
        *out.records.At(u32(i)) = view.EntryAt(x);
        for (i32 y = 0; y < out.rows; ++y) *out.pixels.At(u32(i * out.rows + y)) = *pixels.At(x, y);
        PreemptionPoint();
    }
    return true;
}

// The newest columns of `from` into `view` from column 0 on; the rest background.
void Restore(tSonarChart& view, const tViewPixels& pixels, const tSavedColumns& from, u8 background) {
    const i32 width = view.Size();
    const i32 taken = std::min(width, from.columns);
    const bool samePixels = pixels.Valid() && pixels.Height() == from.rows && from.rows > 0;
    for (i32 x = 0; x < width; ++x) {
        tChartViewEntry& record = view.EntryAt(x);
        if (x < taken) {
            // Skips the oldest columns when the view is narrower: with 5 saved and a width of 3, x
            // = 0 to 2 take saved columns 2 to 4.
            const i32 i = from.columns - taken + x;
            record = *from.records.At(u32(i));
            if (samePixels)
                for (i32 y = 0; y < from.rows; ++y) *pixels.At(x, y) = *from.pixels.At(u32(i * from.rows + y));
            else
                pixels.FillColumn(x, 0, pixels.Height(), background);
        } else {
            record = tChartViewEntry{};
            pixels.FillColumn(x, 0, pixels.Height(), background);
        }
        PreemptionPoint();
    }
    // A full view wraps, so the next column overwrites the oldest at 0; with 3 columns in a width
    // of 5, drawing goes on at column 3.
    const i16 next = i16(taken == width ? 0 : taken);
    view.SetDrawColumn(next);
    view.SetWritePosition({next, view.WritePosition().row});
    view.SetReadPosition({next, view.ReadPosition().row});
    view.SetColumnCounter(from.counter);
}

} // namespace

void ExchangePrimaryViews(tSonarServer& s, tSonarChart& a, tSonarChart& b) {
    if (!a.HasColumnRecords() || !b.HasColumnRecords()) return;
    tServerLockGuard graphics(GraphicsLock());
    const tViewPixels pa = tViewPixels::Of(a.Canvas());
    const tViewPixels pb = tViewPixels::Of(b.Canvas());
    tSavedColumns savedA, savedB;
    // Both copies must exist before either view is written, since the first Restore overwrites
    // what the second view needs. A failed allocation therefore leaves both views as they were.
    if (!Save(a, pa, savedA) || !Save(b, pb, savedB)) {
        DbgPrintf("Sonar views not exchanged: no memory");
        return;
    }
    Restore(a, pa, savedB, s.ChannelBackground(a.Channel()));
    Restore(b, pb, savedA, s.ChannelBackground(b.Channel()));
}
