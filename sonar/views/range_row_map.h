// A change of the chart's range as the rows of a column see it: the same depth lies at a
// new row, so row y of the new range shows what row OldRow(y) of the old one held.
#pragma once

#include "kernel/types.h"

struct tRangeRowMap {
    f64 scale = 1.0;  // old rows per new row
    f64 offset = 0.0; // the old row at new row 0

    // Rows of a column `rows` high covering old top..old end, then new top..new end.
    // An empty or unusable range on either side maps every row to itself.
    static tRangeRowMap Of(f32 oldTop, f32 oldEnd, f32 newTop, f32 newEnd, i32 rows);

    f64 OldRow(f64 newRow) const { return newRow * scale + offset; }
    f64 NewRow(f64 oldRow) const { return (oldRow - offset) / scale; }
    // The first new row at or below an old row (rows of a column down to that row).
    i32 NewRowCeil(i32 oldRow) const;
};
