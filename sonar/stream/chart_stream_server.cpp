// The sonar server's chart-stream operations.
#include "sonar/server/sonar_server.h"

void tSonarServer::DrawNewColumn(i32, i32) {}
void tSonarServer::ApplyColourTable(const tSonarColourTable&) {}
void tSonarServer::ApplyCustomColourTable(const tSonarPalette&) {}
void tSonarServer::ApplyCustomBandColourTable(const tSonarPalettes&) {}
void tSonarServer::RebuildChartStreams() {}
u8 tSonarServer::ChannelBackground(u32 channel) const { return streams.channel[channel > 1 ? 0 : channel].BackgroundColour(0); }
