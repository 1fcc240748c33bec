// The sonar server's gain operations: the TVG ramp of the current channel.
#include "sonar/server/sonar_server.h"

#include "sonar/gain/channel_clip_table.h"

tSonarGain::tSonarGain() { ResetChannelClipTable(); }

void tSonarServer::CalculateTVG() {
    const u32 c = channelIndex < 2 ? channelIndex : 0;
    tTvgSettings settings;
    settings.third = record6[c].third;
    settings.rangeTop = record7.rangeStart;
    settings.rangeBottom = record7.rangeEnd;
    settings.frequency = alternateIndex;
    UpdateTvgRamp(gain.tvg[c], settings);
}

const u8* tSonarServer::TvgRamp(u32 channel) const { return gain.tvg[channel < 2 ? channel : 0].rows; }
