// The sonar server's column processing operations.
#include "sonar/server/sonar_server.h"

void tSonarServer::ProcessColumn() {}
void tSonarServer::ApplyChartSpeed(u32) {}
void tSonarServer::CheckInterference() {}
void tSonarServer::SetInterferenceLevels(i16, i16) {}
void tSonarServer::PublishDepth(f32, u8, u32) {}
void tSonarServer::PublishTemperature(const tSonarTemperatures&) {}
void tSonarServer::PublishWaterSpeed(tSonarReading) {}
void tSonarServer::NoteSimulatedDepth(f32, u8) {}
void tSonarServer::SetByteBlock(const u8 (&)[9]) {}
void tSonarServer::GetByteBlock(u8 (&)[9]) {}
void tSonarServer::ResetChannelProcessing(u32) {}
