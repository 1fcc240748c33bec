// The sonar server's column handler and its neighbours, run from the test thread: the
// settle column, the chart-speed divider, the range top's raw samples, the rows handed
// on, the interference check and the byte block.
#include "tests/sonar/package/sonar_package_fixture.h"
#include "tests/sonar/processing/synthetic_columns.h"

#include "tests/support/trace_capture.h"

#include <cstring>
#include <string>
#include <vector>

namespace column_handler_test {

using namespace sonartest;

namespace {

// Synthetic columns are copied straight into the server's buffers and ProcessColumn is run on
// them, without a task, a replay or a clock. SetUp fixes the settings the results depend on: range
// 0 to 100, sonar on, a chart speed that skips nothing, and simulation on. Results are read from
// channel 0's processing state, which carries its counts from one column to the next, so tests
// that loop over cases reset it first. The interference test instead uses a state of its own and
// passes the times in.
class ColumnHandler : public SonarServerTest {
protected:
    void SetUp() override {
        SonarServerTest::SetUp();
        server.Initialise();
        SetRange(0.0f, 100.0f);
        server.record7.sonarOn = 1;
        server.record7.chartSpeed = 8;
        server.simulation.on = 1;
        server.channelIndex = 0;
    }

    // The range fields are written past the record setter, so the scale derived from them has to
    // be set here as well.
    void SetRange(f32 top, f32 bottom) {
        server.record7.rangeStart = top;
        server.record7.rangeEnd = bottom;
        server.rangePerSample = (bottom - top) / f32(kSonarDisplayRows);
    }

    // One column of the bottom, placed as the replay would have.
    void Column(const tSyntheticBottom& bottom = {}) {
        // Processing can zero both buffers, so they are filled again for each column; the 60 lets
        // a cleared display column be told from an untouched one.
        const tRawColumn raw = SyntheticColumn(bottom);
        std::memcpy(server.rawColumn[0], raw.data(), raw.size());
        std::memset(server.displayColumn[0], 60, kSonarDisplayRows);
        server.ProcessColumn();
    }

    tChannelProcessing& Channel() { return server.processing.channel[0]; }
};

TEST_F(ColumnHandler, TheFirstColumnAfterASettingsChangeOnlySettles) {
    // With a count of 3, four columns are received without being processed, and the fifth is the
    // first to go through.
    Channel().settleCount = 3;
    for (int k = 0; k < 4; ++k) Column();
    EXPECT_EQ(Channel().received, 4u);
    EXPECT_EQ(Channel().processed, 0u);
    Column();
    EXPECT_EQ(Channel().processed, 1u);
    EXPECT_EQ(server.columnReady, 1);
}

TEST_F(ColumnHandler, ChartSpeedSkipsColumnsAndASpeedAbove8CountsAs8) {
    struct tCase {
        u16 speed;
        u32 processed;  // of 18 columns after the settle column
        bool clears;
    };
    // One column in 9 - speed is processed: all 18 at speed 8, every second one at 7, which gives
    // 9, and every ninth at 0, which gives 2.
    const tCase cases[] = {{8, 18, false}, {7, 9, true}, {0, 2, true}, {9, 18, false}, {65535, 18, false}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.speed);
        Channel() = tChannelProcessing{};
        server.record7.chartSpeed = c.speed;
        Column(); // settles
        for (int k = 0; k < 18; ++k) Column();
        EXPECT_EQ(Channel().processed, c.processed);
        // A speed such as 65535 must not turn into a huge countdown, which would hold back the
        // columns after it.
        EXPECT_LE(Channel().skipCountdown, 8);
        // This looks at the last of the 18 columns, which at speeds 7 and 0 is a skipped one and
        // is left zeroed.
        const bool cleared = server.rawColumn[0][800] == 0 && server.displayColumn[0][100] == 0;
        EXPECT_EQ(cleared, c.clears);
    }
}

TEST_F(ColumnHandler, ARangeTopAboveZeroClearsTheRawSamplesAboveIt) {
    SetRange(10.0f, 100.0f);
    Column();
    tSyntheticBottom b;
    // Noise gives the samples just below the range top something to keep, so the check after the
    // loop can tell a clear that stops at the top from one that goes too far.
    b.noise = 30;
    Column(b);
    // Raw samples are counted from the surface and not from the range top: 2000 of them reach down
    // to 100, so each covers 0.05 and the top at 10 falls on sample 200.
    const i32 k = 200; // 10 / (100 / 2000)
    for (i32 i = 0; i < k; ++i) ASSERT_EQ(server.rawColumn[0][i], 0) << i;
    bool kept = false;
    for (i32 i = k; i < k + 50; ++i) kept |= server.rawColumn[0][i] != 0;
    EXPECT_TRUE(kept);
}

TEST_F(ColumnHandler, SurfaceAndBottomRowsStayInsideTheColumn) {
    struct tCase {
        const char* name;
        f32 top, bottom;
        f32 unitsPerRow; // the server's, as it stands
        f32 simulatedDepth;
    };
    const tCase cases[] = {
        {"bottom above top", 50.0f, 40.0f, -10.0f / 1920, 30.0f},
        {"empty range", 50.0f, 50.0f, 0.0f, 30.0f},
        {"units per row far too small", 0.0f, 100.0f, 0.0001f, 99.0f},
        {"simulated bottom below the range", 0.0f, 100.0f, 100.0f / 1920, 150.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        Channel() = tChannelProcessing{};
        server.record7.rangeStart = c.top;
        server.record7.rangeEnd = c.bottom;
        // Set apart from the range, not through SetRange, so that the two can disagree. In the
        // third case a depth of 99 at 0.0001 per row would be row 990000, far outside the column.
        server.rangePerSample = c.unitsPerRow;
        server.NoteSimulatedDepth(c.simulatedDepth, 1);
        for (int k = 0; k < 6; ++k) Column();
        EXPECT_LE(Channel().surfaceRow, kSonarDisplayRows);
        EXPECT_GE(Channel().bottomRow, 1);
        EXPECT_LE(Channel().bottomRow, kSonarDisplayRows);
    }
}

// The second argument of NoteSimulatedDepth decides the channel's lock. It stays 0 here although
// the processor has found the bottom by itself.
TEST_F(ColumnHandler, InSimulationTheReplayedBottomDecidesTheLock) {
    server.NoteSimulatedDepth(40.0f, 0);
    for (int k = 0; k < 8; ++k) Column();
    EXPECT_EQ(Channel().locked, 0);
    EXPECT_EQ(Channel().surfaceRow, 0); // not locked: S = 0
    // The processor itself has locked on the bottom by now.
    EXPECT_FALSE(server.processing.processor[0].searching);
    server.NoteSimulatedDepth(40.0f, 1);
    Column();
    EXPECT_EQ(Channel().locked, 1);
    // A replayed bottom within 2 of the range bottom draws the bottom at the range end.
    server.NoteSimulatedDepth(99.0f, 1);
    // By scale alone, 99 would fall on row 99 / (100 / 1920) = 1900.8; being 1 away from the range
    // bottom moves it to the last row.
    Column();
    EXPECT_EQ(Channel().bottomRow, kSonarDisplayRows);
}

TEST(Interference, ElevenHighChecksRaiseTheFlagAndTheFirstLowOneClearsIt) {
    fftest::tTraceCapture trace;
    tInterferenceState state;
    // The sum of 38000 means 190 samples of 200 each. The limit of 36100 is the same 190 samples
    // at 190.
    std::memset(state.samples, 200, sizeof state.samples); // sum 38000
    CheckInterferenceAt(state, 500); // within the first second: not counted
    EXPECT_EQ(state.counter, 0u);
    for (int k = 0; k < 10; ++k) CheckInterferenceAt(state, 2000);
    EXPECT_EQ(state.interference, 0);
    EXPECT_TRUE(trace.Lines().empty());
    CheckInterferenceAt(state, 2000);
    EXPECT_EQ(state.interference, 1);
    EXPECT_EQ(state.seen, 1);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_NE(trace.Lines()[0].find("***** Snr NumInt: 38000 > 36100, 11 ******"), std::string::npos);
    // A sum equal to the limit counts as low, so this is the highest level that still clears the
    // flag.
    std::memset(state.samples, 190, sizeof state.samples); // 36100: not above
    CheckInterferenceAt(state, 2050);
    CheckInterferenceAt(state, 2100);
    // Two low checks add only one line, so the trace tells of the flag's change and not of each
    // check.
    ASSERT_EQ(trace.Lines().size(), 2u);
    EXPECT_NE(trace.Lines()[1].find("Snr NumInt: 36100 <= 36100"), std::string::npos);
    EXPECT_EQ(state.interference, 0);
    // Unlike the flag, seen stays set after the interference has gone.
    EXPECT_EQ(state.seen, 1);
    EXPECT_EQ(state.counter, 0u);
}

TEST_F(ColumnHandler, TheTickInterferenceHookSeesSamplesThatStayZero) {
    server.CheckInterference();
    EXPECT_EQ(server.processing.interference.counter, 0u);
    server.SetInterferenceLevels(-3, 7);
    EXPECT_EQ(server.processing.interference.levels[0], -3);
    EXPECT_EQ(server.processing.interference.levels[1], 7);
}

TEST_F(ColumnHandler, ByteBlockRoundTrip) {
    // 250 does not fit a signed byte, so the first value also shows that it is kept unsigned.
    const u8 in[9] = {250, 1, 2, 3, 4, 5, 6, 7, 8};
    server.SetByteBlock(in);
    EXPECT_EQ(server.processing.byteBlock.first, 250u);
    u8 out[9] = {};
    server.GetByteBlock(out);
    EXPECT_EQ(std::memcmp(in, out, 9), 0);
}

} // namespace

} // namespace column_handler_test
