// The server's side of the gain: the clip table built with the server, the current
// channel's TVG ramp and the tick's automatic sensitivity hook.
#include "tests/sonar/package/sonar_package_fixture.h"

#include <cstring>

#include "sonar/gain/automatic_sensitivity_hook.h"
#include "sonar/gain/channel_clip_table.h"
#include "sonar/package/sonar_tick.h"
#include "tests/support/trace_capture.h"

namespace sonar_gain_server_test {

using namespace sonartest;

namespace {

class SonarGainServerTest : public SonarServerTest {};

TEST_F(SonarGainServerTest, ServerStartsWithTheClipTableOfTheChannelLimits) {
    SetClipFloor(1, 90);
    RestoreChannelClipImage();
    RebuildSonarServerForTests();
    for (u32 f = 0; f < 5; ++f) {
        EXPECT_EQ(GetChannelClipEntry(f).floor, 1) << f;
        EXPECT_EQ(GetChannelClipEntry(f).ceiling, 254) << f;
    }
    EXPECT_EQ(server.gain.shared.countPercentage, 50u);
}

TEST_F(SonarGainServerTest, CalculateTvgRebuildsTheCurrentChannelsRampWhenStale) {
    fftest::tTraceCapture trace;
    server.channelIndex = 1;
    server.record6[1].third = 3;
    server.record7.rangeStart = 0.0f;
    server.record7.rangeEnd = 60.0f;
    server.CalculateTVG();
    EXPECT_EQ(server.TvgRamp(1)[0], 75);
    EXPECT_EQ(server.TvgRamp(1)[1919], 0);
    EXPECT_EQ(server.TvgRamp(0)[0], 0); // the other channel is not touched
    server.CalculateTVG();
    EXPECT_EQ(trace.CountOf("Calculating TVG RVG=0 (75,0)"), 1);
    EXPECT_EQ(trace.Lines().size(), 1u);

    // A shifted range: T = 75 - round(75 x 20 / 60).
    server.record7.rangeStart = 20.0f;
    server.CalculateTVG();
    EXPECT_EQ(server.TvgRamp(1)[0], 50);
    EXPECT_EQ(trace.CountOf("Calculating TVG RVG=0 (50,0)"), 1);
    // A channel index out of range works on channel 0.
    server.channelIndex = 7;
    server.record6[0].third = 1;
    server.CalculateTVG();
    EXPECT_EQ(server.TvgRamp(0)[0], 25 - 8);
    EXPECT_EQ(server.TvgRamp(9), server.TvgRamp(0));
}

TEST_F(SonarGainServerTest, HookFeedsThePingRowAndTheChannelBlock) {
    EXPECT_EQ(SonarTickHooks().automaticSensitivity, &RunAutomaticSensitivity);
    server.alternateIndex = 2;
    server.record6[0].second = 2; // clip output = class + 1
    server.record6[0].automaticSensitivity = 1;
    std::memset(server.noiseRows[0], 255, sizeof server.noiseRows[0]);
    for (int i = 0; i < 20; ++i) RunAutomaticSensitivity(server, 0);

    const tAutoSensitivityOutput& out = server.gain.last[0];
    EXPECT_EQ(server.processing.processor[0].autoSensitivity.clipState, 180);
    EXPECT_EQ(out.clipClass, 2u);
    EXPECT_EQ(GetClipFloor(2), 37);
    EXPECT_EQ(GetClipFloor(0), 1);
    const tPingRow& row = server.pingRow[0];
    EXPECT_EQ(row.subIndex, 3u);
    EXPECT_EQ(row.measuredSensitivity, u16(out.recommended));
    EXPECT_EQ(row.sensitivityFloor, u16(out.measured));
    EXPECT_EQ(row.automaticSensitivity, u16(out.sensitivity));
    EXPECT_EQ(server.processing.channel[0].gain, out.gain);
    EXPECT_EQ(server.processing.channel[0].sensitivitySetting, out.sensitivity);
    // Loud noise: peak 255 recommends no sensitivity (r = 255 + 5 + 3).
    EXPECT_EQ(out.recommended, 0);
    EXPECT_EQ(out.gain, 254);
    // Searching from the start (countdown 0): threshold 0 of frequency 2 (1600), cut to
    // the plain model's range.
    EXPECT_EQ(server.bottomSearchSpan[0], 1000.0f);
    server.processing.processor[0].searching = 0;
    server.processing.processor[0].depth = 30.0f;
    server.processing.processor[0].confidence = 42;
    RunAutomaticSensitivity(server, 0);
    EXPECT_EQ(server.bottomSearchSpan[0], 45.0f);
    EXPECT_EQ(server.bottomSearchSpan[1], 0.0f);

    // Channel 1 untouched; a channel out of range steps channel 0.
    EXPECT_EQ(server.processing.processor[1].autoSensitivity.clipState, 0);
    RunAutomaticSensitivity(server, 5);
    EXPECT_EQ(server.processing.processor[0].autoSensitivity.clipState, 198); // 189 + 10 - 1
}

TEST_F(SonarGainServerTest, TheTickRunsTheHookWhileTheSonarIsOn) {
    server.simulation.on = 0;
    server.running = 0; // no columns asked for
    server.record7.sonarOn = 1;
    server.record6[0].second = 1;
    server.pingRow[0].measuredSensitivity = 12345;
    SonarTick50ms();
    // The tick's noise row (0..19) leaves a sensitivity well above 0.
    EXPECT_EQ(server.pingRow[0].measuredSensitivity, u16(server.gain.last[0].recommended));
    EXPECT_GT(server.gain.last[0].recommended, 50);
    EXPECT_FALSE(server.processing.processor[0].autoSensitivity.peakAverage.IsEmpty());

    server.record7.sonarOn = 0;
    server.pingRow[0].measuredSensitivity = 12345;
    SonarTick50ms();
    EXPECT_EQ(server.pingRow[0].measuredSensitivity, 12345);
}

} // namespace

} // namespace sonar_gain_server_test
