#include "sonar/views/range_row_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

tRangeRowMap tRangeRowMap::Of(f32 oldTop, f32 oldEnd, f32 newTop, f32 newEnd, i32 rows) {
    const f64 oldSpan = f64(oldEnd) - f64(oldTop);
    const f64 newSpan = f64(newEnd) - f64(newTop);
    tRangeRowMap map;
    if (!(oldSpan > 0) || !(newSpan > 0) || !std::isfinite(oldSpan) || !std::isfinite(newSpan) || rows <= 0) return map;
    map.scale = newSpan / oldSpan;
    map.offset = (f64(newTop) - f64(oldTop)) * f64(rows) / oldSpan;
    return map;
}

i32 tRangeRowMap::NewRowCeil(i32 oldRow) const {
    // A hair below the exact row, so that a row the new range puts exactly on a row
    // boundary stays there.
    const f64 row = std::ceil(NewRow(f64(oldRow)) - 1e-6);
    constexpr f64 kLimit = f64(std::numeric_limits<i32>::max() / 2);
    return i32(std::clamp(row, -kLimit, kLimit));
}
