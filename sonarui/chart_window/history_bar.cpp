/*
 * Scales the shown part onto the bar and reads the end flag from where it lands: N 1000, V 300, P
 * 500 and W 300 give width 90, start 150 and kHistoryInside.
 */
#include "sonarui/chart_window/history_bar.h"

#include <algorithm>

tHistoryBar MeasureHistoryBar(i32 n, i32 v, i32 p, i32 w) {
    tHistoryBar bar;
    if (n <= 0 || w <= 0) return bar;
    const f64 scale = f64(w) / n;
    const i32 back = std::clamp(p, std::min(v, n), n);
    bar.width = i32(v * scale);
    bar.start = w - i32(back * scale);
    bar.start = std::max(0, std::min(bar.start, v - bar.width + 1));
    if (bar.start == 0) bar.endFlag = kHistoryAtOldest;
    else if (back <= v) bar.endFlag = kHistoryAtNewest;
    else bar.endFlag = kHistoryInside;
    return bar;
}
