// The history bar under a stopped chart: the whole history N columns, the shown part V
// columns wide whose oldest column lies P columns back from the newest (V when the
// newest column is shown), scaled onto the bar's W pixels.
#pragma once

#include "kernel/types.h"

// The bar's rows at the window's bottom.
inline constexpr i32 kHistoryBarRows = 20;

// The history end flag: the shown part starts at the history's oldest end (nothing
// further back), reaches its newest end, or neither.
inline constexpr u16 kHistoryAtOldest = 0xFFFF;
inline constexpr u16 kHistoryAtNewest = 1;
inline constexpr u16 kHistoryInside = 0;

struct tHistoryBar {
    i32 start = 0;   // the shown part's offset from the bar's left end
    i32 width = 0;   // and its width; 0: nothing to show
    u16 endFlag = kHistoryAtOldest;
};

// An empty history (N = 0) gives an empty bar at the oldest end.
tHistoryBar MeasureHistoryBar(i32 n, i32 v, i32 p, i32 w);
