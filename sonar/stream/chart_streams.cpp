#include "sonar/stream/chart_streams.h"

u16 ChartStreamScale(const tSonarRecord94&) { return 256; }
i32 ColourTableForMode(const tSonarColourTable& record, u32 colourMode) {
    return i32(colourMode == 2 ? record.b[0] : record.a[0]);
}
