/*
 * Copies part of a parent view's canvas into a derived view and turns the samples into colours
 * there. Columns are paired by their distance from the newest one, and both canvases are addressed
 * as rings. The parent's record for each column decides how far the image reaches and how it is
 * converted; the rest of the column becomes background.
 */
#include "sonar/views/view_area.h"

#include "kernel/array.h"
#include "kernel/interrupt.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_conversion.h"
#include "sonar/views/view_geometry.h"
#include "sonar/views/view_pixels.h"

#include <algorithm>

namespace {

// View rows of the column that hold an image: down to the record's bottom canvas row.
i32 ImageRows(const tChartViewEntry& r, i32 sourceTop, i32 shift, i32 shownRows) {
    // Bottom row 400, source top 100 and shift 1 give 150 rows. A bottom above the source top
    // gives a negative count, which leaves the column all background.
    const i32 rows = (i32(r.bottomCanvasRow) - sourceTop) >> shift;
    return std::min(rows, shownRows);
}

} // namespace

void DrawViewArea(tSonarServer& server, const tSonarChart& view, const tViewArea& area) {
    const tSonarChart* parent = view.History();
    if (!parent || !parent->HasColumnRecords() || area.columns <= 0 || area.rows <= 0) return;
    const i32 shift = ViewRowShift(view);
    const i32 shown = view.Shape().shownHeight;
    // The top row is in view rows: 50 at a shift of 1 is parent row 100.
    const i32 sourceTop = i32(view.TopRow()) << shift;
    const i32 sourceBase = parent->WritePosition().row;
    const u8 background = server.ChannelBackground(view.Channel());
    tChartStream& chartStream = server.streams.channel[view.Channel() < 2 ? view.Channel() : 0];

    tServerLockGuard graphics(GraphicsLock());
    const tViewPixels to = tViewPixels::Of(view.Canvas());
    const tViewPixels from = tViewPixels::Of(parent->Canvas());
    if (!to.Valid() || !from.Valid()) return;
    // Limited to both canvases and the parent's records, so that no column is visited twice around
    // a ring.
    const i32 columns = std::min({area.columns, to.Width(), from.Width(), i32(parent->Size())});
    const i32 first = std::max(area.firstRow, 0);
    const i32 end = std::min(area.firstRow + area.rows, shown);
    // Rows below the top of the shown area are converted as part of their whole column
    // (in a scratch column), so that they come out as a whole redraw draws them.
    tArray<u8> scratch;
    if (first > 0 && !scratch.Allocate(u32(std::max(end, 1)))) return;

    for (i32 c = 0; c < columns; ++c) {
        // Counting back from the newest column means that the limit above drops the oldest ones.
        const i32 back = columns - 1 - c;
        const i32 x = to.WrapColumn(area.newestDestination - back);
        const i32 sx = from.WrapColumn(area.newestSource - back);
        const tChartViewEntry& r = parent->EntryAt(tSonarChart::WrapColumn(sx, parent->Size()));
        const i32 imageEnd = std::min(end, ImageRows(r, sourceTop, shift, shown));
        if (imageEnd > first) {
            const tColumnConversion how = ViewColumnConversion(server, view, r, sourceTop, shift);
            if (first == 0) {
                // One parent row in 2^shift is taken, not an average: a shift of 2 reads rows 0,
                // 4, 8 and so on.
                for (i32 j = 0; j < imageEnd; ++j)
                    *to.At(x, area.canvasTop + j) = *from.At(sx, sourceBase + sourceTop + (j << shift));
                // Converts in place. The start row is wrapped and the full canvas height passed,
                // since the image may run over the canvas's last row.
                chartStream.ConvertColumn({to.At(0, 0), to.Stride(), to.Height(), x, to.WrapRow(area.canvasTop), imageEnd},
                                          how);
            } else {
                u8* column = scratch.At(0);
                for (i32 j = 0; j < imageEnd; ++j) column[j] = *from.At(sx, sourceBase + sourceTop + (j << shift));
                // The scratch acts as a canvas one column wide and exactly imageEnd high, starting
                // at row 0, so positions within the column match those of a whole redraw.
                chartStream.ConvertColumn({column, 1, imageEnd, 0, 0, imageEnd}, how);
                for (i32 j = first; j < imageEnd; ++j) *to.At(x, area.canvasTop + j) = column[j];
            }
        }
        // When the image ends above the first row asked for, the fill starts at that row and
        // leaves the rows above it alone.
        const i32 fillFrom = std::max(first, imageEnd);
        if (end > fillFrom) to.FillColumn(x, area.canvasTop + fillFrom, end - fillFrom, background);
        PreemptionPoint();
    }
}
