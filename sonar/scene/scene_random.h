// Draws of the shared generator reduced to a range.
#pragma once

#include "kernel/random.h"
#include "kernel/types.h"

// A draw reduced to 0..n − 1 (n > 0). The generator gives negative values too; their
// remainder is taken as non-negative so that no echo leaves the byte range.
inline i32 RandomBelow(tRandom& random, i32 n) {
    const i32 r = random.Next() % n;
    return r < 0 ? r + n : r;
}
