#include "sonar/views/view_conversion.h"

#include "sonar/server/sonar_server.h"

void ConvertViewRun(tSonarServer&, const tSonarChart&, const tViewPixels&, const tViewColumnRun&,
                    const tChartViewEntry&) {}

u8 ChannelBackground(const tSonarServer&, u32) { return 0; }

void DrawViewFish(tSonarServer&, tSonarChart&, tGraphicStream&, i32, i32, i32, i32, i32) {}

void BuildViewFishSymbols(tSonarServer&) {}
