// Moving a selection among the rows of a list-like control (list box, list view, tree
// view): round the end of a wrapping list, held at the ends of any other.
#pragma once

#include "kernel/types.h"

// a modulo n, never negative (n > 0).
inline i32 Modulo(i64 a, i32 n) {
    const i64 r = a % n;
    return i32(r < 0 ? r + n : r);
}

// The row a move of `delta` from `from` reaches among `count` rows (count > 0): round the
// end with `wrap`, else held at the ends, `refused` then set when `from` already stood at
// the end the move goes towards.
inline i32 StepAmongRows(i32 from, i64 delta, i32 count, bool wrap, u8& refused) {
    refused = 0;
    if (wrap) return Modulo(i64(from) + delta, count);
    refused = delta > 0 ? from >= count - 1 : from <= 0;
    const i64 target = i64(from) + delta;
    return target < 0 ? 0 : target > count - 1 ? count - 1 : i32(target);
}
