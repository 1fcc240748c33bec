// Memoised elementary functions: a 4096-entry cache shared by every task, for drawing
// and sonar code that asks for the same angles again and again. Results are bit-equal to
// the C library's; an entry is hit only when its argument has exactly the same bits.
#pragma once

#include "kernel/types.h"

f64 CachedCos(f64 x);
f64 CachedSin(f64 x);
f64 CachedAcos(f64 x);
f64 CachedAsin(f64 x);
f64 CachedTan(f64 x);
f64 CachedAtan(f64 x);
f64 CachedExp(f64 x);
f64 CachedSqrt(f64 x);

// Empties the cache (tests).
void ClearMathCache();
