/*
 * Relates a derived view's rows and columns to those of its parent. The row functions build on one
 * another, from shift to largest top row to clamped top row, and treat a view without a parent as
 * shift 0 and top 0.
 */
#include "sonar/views/view_geometry.h"

#include <algorithm>

i32 ViewRowShift(const tSonarChart& view) {
    const tSonarChart* parent = view.History();
    if (!parent) return 0;
    return std::clamp(i32(parent->Level()) - i32(view.Level()), 0, kMaxViewLevel);
}

i32 MaxTopRow(const tSonarChart& view) {
    const tSonarChart* parent = view.History();
    if (!parent) return 0;
    // A parent 1920 rows high at level 2 and a view at level 0 give a shift of 2, so 480 rows;
    // with 400 shown, the largest top row is 80.
    const i32 rows = i32(parent->Shape().height) >> ViewRowShift(view);
    return std::max(0, rows - view.Shape().shownHeight);
}

i16 ClampTopRow(const tSonarChart& view, i32 top) { return i16(std::clamp(top, 0, MaxTopRow(view))); }

bool FindViewAnchor(const tSonarChart& view, tChartIdPair pair, tViewAnchor* out) {
    const tSonarChart* parent = view.History();
    if (!parent || parent->Size() <= 0 || !parent->HasColumnRecords()) return false;
    const i32 newer = std::max(pair.first, pair.second);
    if (newer >= 0) {
        const i32 index = view.FindViewIndex(newer);
        if (index >= 0) {
            *out = {index, newer};
            return true;
        }
    }
    // A write position of 0 gives column -1, hence the wrap.
    const i32 column = tSonarChart::WrapColumn(parent->WritePosition().column - 1, parent->Size());
    *out = {column, i32(parent->EntryAt(column).id)};
    return true;
}
