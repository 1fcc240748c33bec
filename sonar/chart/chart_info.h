// Info objects that carry chart notices: tChartInfo holds one counted chart reference
// and the client's two words (the payload of a chart update subscription),
// tRangeCellUpdateInfo one word. Each is
// made alone or as a counted array and released by its last holder.
#pragma once

#include "kernel/heap_object.h"
#include "lib/serialize/serialize.h"
#include "sonar/chart/sonar_chart.h"

class tChartInfo : public tInfo, public tHeapObject {
public:
    tSonarChartRef chart;
    u32 first = 0;
    u32 second = 0;
};

class tRangeCellUpdateInfo : public tInfo, public tHeapObject {
public:
    u32 word = 0;
};

inline void DeleteChartInfo(void* p) { DeleteObject<tChartInfo>(p); }
