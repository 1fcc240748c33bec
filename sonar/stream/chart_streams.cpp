/*
 * Turns settings records into a chart scale and a colour table number.
 */
#include "sonar/stream/chart_streams.h"

#include <algorithm>

u16 ChartStreamScale(const tSonarRecord94& record) {
    // Values above 50 would make the scale negative.
    const i32 v = std::clamp<i32>(record.value[0], 0, 50);
    // A value of 25 gives 128.
    return u16(256 - (v * 256) / 50);
}

i32 ColourTableForMode(const tSonarColourTable& record, u32 colourMode) {
    return i32(colourMode == 2 ? record.b[0] : record.a[0]);
}
