// What a derived view's drawing takes from the chart stream, the gain curves and the
// fish tracker.
#pragma once

#include "kernel/types.h"
#include "sonar/stream/chart_stream.h"

class tSonarServer;
class tSonarChart;
class tGraphicStream;
struct tChartViewEntry;

// How a column of the view, whose top lies at parent row `sourceTop` and whose rows each
// cover 2^shift parent rows, is converted from its parent's record r.
tColumnConversion ViewColumnConversion(const tSonarServer& server, const tSonarChart& view, const tChartViewEntry& r,
                                       i32 sourceTop, i32 shift);

// The fish symbols of the `count` columns from `firstColumn` on over the view: that
// column at canvas column `originX`, the area's top at canvas row `originY`, `rows` rows
// high; the canvas is a ring both ways. The fish just outside the columns are drawn
// again too, so that columns drawn anew keep the parts of symbols that reach into them.
void DrawViewFish(tSonarServer& server, const tSonarChart& view, tGraphicStream& stream, i32 firstColumn, i32 count,
                  i32 originX, i32 originY, i32 rows);

// The fish symbol images a primary view's creation builds.
void BuildViewFishSymbols();
