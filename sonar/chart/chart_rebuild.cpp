/*
 * Picks a channel's history mode from records 5 and 6 and hands it, with record 7's range and the
 * row scale, to tSampleHistory::Setup.
 */
#include "sonar/chart/chart_rebuild.h"

u32 SampleHistoryMode(const tSonarRecord6& channel, const tSonarRecord5& preset) {
    return preset.e ? 3u : u32(channel.third);
}

void SetupSampleHistory(tSampleHistory& history, f32 unitsPerRow, const tSonarRecord7& range,
                        const tSonarRecord6& channel, const tSonarRecord5& preset) {
    history.Setup(unitsPerRow, range.rangeStart, range.rangeEnd, SampleHistoryMode(channel, preset));
}
