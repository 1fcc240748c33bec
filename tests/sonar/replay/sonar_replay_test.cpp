// The replay object over logs in memory: header forms and refusals, what a column posts,
// the search for an acceptable record, the end of a file, sensor ages, pause and jump,
// short plain columns, non-finite fields and the built-in scene.
#include "tests/sonar/replay/replay_fixture.h"

#include <cmath>
#include <limits>

namespace replaytest {
namespace sonar_replay_test {
namespace {

constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();

TEST_F(ReplayTest, HeaderFormsAndRefusals) {
    // A first word of 120 is the record size of a short header.
    std::vector<u8> shortForm;
    PutU16(shortForm, 120);
    PutU32(shortForm, 0);
    AppendPlain(shortForm, Record(7.0f), std::vector<u8>(20, 9), 120);

    std::vector<u8> version2 = PlainLog(2);
    version2[0] = 2;
    std::vector<u8> sizeZero = Header(0);
    sizeZero.resize(200, 0);
    std::vector<u8> shortOfARecord = PlainLog(1);
    shortOfARecord.pop_back();
    std::vector<u8> compressedTooMany = Header(kSmallRecord, kSonarLogMaxCompressedSamples + 1);
    compressedTooMany.resize(kSonarLogHeaderBytes + kSmallRecord, 0);
    std::vector<u8> sizeBelowFixedPart = Header(kSonarLogFixedBytes + 1);
    sizeBelowFixedPart.resize(400, 0);

    const struct {
        const char* name;
        std::vector<u8> bytes;
        bool accepted;
        i32 recordSize, dataStart;
    } cases[] = {
        {"short header", shortForm, true, 120, 6},
        {"version 1", PlainLog(3), true, kSmallRecord, 10},
        {"version 2", version2, false, 0, 0},
        {"record size 0", sizeZero, false, 0, 0},
        {"record size below the fixed part and n", sizeBelowFixedPart, false, 0, 0},
        {"compressed count above 65536", compressedTooMany, false, 0, 0},
        {"shorter than one record", shortOfARecord, false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t stopsBefore = TraceCount("Sonar replay stopped: bad header");
        EXPECT_EQ(StartBytes(c.bytes), c.accepted);
        EXPECT_EQ(replay->On(), c.accepted);
        EXPECT_FALSE(replay->BuiltInScene());
        EXPECT_EQ(TraceCount("Sonar replay stopped: bad header") - stopsBefore, c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_EQ(replay->Header().recordSize, c.recordSize);
            EXPECT_EQ(replay->Header().dataStart, c.dataStart);
            EXPECT_EQ(replay->Position(), c.dataStart);
        } else {
            EXPECT_EQ(replay->FileIndex(), kReplayBuiltInScene);
            EXPECT_FALSE(Next().next.stop) << "a refused replay posts nothing and asks nothing";
            EXPECT_TRUE(Next().ids.empty());
        }
    }
    // The short header's record replays with its range and depth.
    ASSERT_TRUE(StartBytes(shortForm));
    const tPosted p = Next();
    EXPECT_TRUE(p.next.posted);
    EXPECT_EQ(p.depth.value, 7.0f);
}

TEST_F(ReplayTest, AColumnPostsDepthTemperaturesSpeedThenScrollChart) {
    tSonarLogRecord r = Record(12.25f);
    r.depthFlag = 3;
    r.sensors[0] = {1, 15.5f};
    r.sensors[2] = {1, -2.0f};
    r.sensors[kSonarLogWaterSpeed] = {1, 4.75f};
    std::vector<u8> bytes = Header(kSmallRecord);
    AppendPlain(bytes, r, std::vector<u8>(100, 200));
    ASSERT_TRUE(StartBytes(bytes));
    EXPECT_GE(TraceCount("Sonar replay: "), 1u);

    const tPosted p = Next();
    EXPECT_TRUE(p.next.posted);
    EXPECT_FALSE(p.next.stop);
    EXPECT_EQ(p.ids, (std::vector<u16>{kMsgSNDepthUpdate, kMsgSNTemperatureUpdate, kMsgSNSpeedUpdate,
                                       kMsgSNScrollChart}));
    EXPECT_EQ(p.depth, (tSonarReading{12.25f, 1}));
    EXPECT_EQ(p.depthTag, 1u) << "the depth flag byte becomes tag 1";
    EXPECT_EQ(p.temperatures.pairs[0], (tSonarReading{15.5f, 1}));
    EXPECT_EQ(p.temperatures.pairs[1], (tSonarReading{0.0f, 0}));
    EXPECT_EQ(p.temperatures.pairs[2], (tSonarReading{-2.0f, 1}));
    EXPECT_EQ(p.speed, (tSonarReading{4.75f, 1}));
    // 100 samples over 0..60 ft fill the display column over 0..60 ft and the first
    // 1920 of the raw column's 2000 over 0..60 ft as well.
    for (int i : {0, 959, 1919}) EXPECT_EQ(display[i], 200) << i;
    EXPECT_EQ(raw[0], 200);
    EXPECT_EQ(raw[1999], 200);

    // The channel's frequency is not fitted: both columns are blank, the readings still go.
    ASSERT_TRUE(StartBytes(bytes));
    ctx.channelEnabled = false;
    const tPosted off = Next();
    EXPECT_TRUE(off.next.posted);
    EXPECT_EQ(off.depth.value, 12.25f);
    EXPECT_EQ(display[0] + display[1919] + raw[0], 0);
}

TEST_F(ReplayTest, RecordsThatFailTheRecordTestAreSkipped) {
    tSonarLogRecord checked = Record(1.0f);
    checked.check = 1;
    checked.checkValue = 19970326;
    tSonarLogRecord checkedNegative = Record(2.0f);
    checkedNegative.check = 1;
    checkedNegative.checkValue = std::numeric_limits<i32>::min();
    tSonarLogRecord checkedSmall = Record(3.0f);
    checkedSmall.check = 1;
    checkedSmall.checkValue = -19970325;
    const tSonarLogRecord records[] = {
        Record(10.0f, -1.0f, 60.0f), // starts above the surface
        Record(11.0f, 20.0f, 20.0f), // no width
        Record(12.0f, 0.0f, 5.0f),   // ends at 5 ft
        Record(13.0f, kNaN, 60.0f),
        Record(14.0f, 0.0f, kInf),
        Record(15.0f, 0.0f, kNaN),
        checked,
        checkedNegative,
        checkedSmall, // the first acceptable record
        Record(4.0f, 0.0f, 5.5f),
    };
    std::vector<u8> bytes = Header(kSmallRecord);
    for (const tSonarLogRecord& r : records) AppendPlain(bytes, r, std::vector<u8>(100, 50));
    ASSERT_TRUE(StartBytes(bytes));
    EXPECT_EQ(Depths(2), (std::vector<f32>{3.0f, 4.0f}));
}

TEST_F(ReplayTest, AFileWithoutAnAcceptableRecordStopsAfterOnePass) {
    std::vector<u8> bytes = Header(kSmallRecord);
    for (int i = 0; i < 50; ++i) AppendPlain(bytes, Record(1.0f, 0.0f, kInf), std::vector<u8>(100, 1));
    // Paused, the log plays backwards and wraps from the start to the end for ever: the
    // search gives up.
    ASSERT_TRUE(StartBytes(bytes));
    replay->SelectRecordedFile(0, 0);
    const tPosted p = Next();
    EXPECT_TRUE(p.next.stop);
    EXPECT_FALSE(p.next.posted);
    EXPECT_TRUE(p.ids.empty());
    EXPECT_FALSE(replay->On());
    EXPECT_EQ(TraceCount("Sonar replay stopped: no acceptable record"), 1u);
    // Playing forwards it starts over at the end of the file, and gives up after a pass.
    ASSERT_TRUE(StartBytes(bytes));
    EXPECT_TRUE(Next().next.stop);
    EXPECT_EQ(TraceCount("Sonar replay stopped: no acceptable record"), 2u);
}

TEST_F(ReplayTest, AtTheEndOfAFileNotOnTheRewindingDeviceTheLogStartsOver) {
    ASSERT_TRUE(StartBytes(PlainLog(3)));
    EXPECT_EQ(Depths(7), (std::vector<f32>{1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_TRUE(replay->On());
    EXPECT_EQ(TraceCount("Sonar replay stopped"), 0u);
}

TEST_F(ReplayTest, ASensorSlotAgesByOnePerRecordThatLacksIt) {
    std::vector<u8> bytes = Header(kSmallRecord);
    for (int i = 0; i < 40; ++i) {
        tSonarLogRecord r = Record(1.0f);
        if (i == 0) r.sensors[1] = {1, 21.0f};
        if (i == 0 || i == 35) r.sensors[kSonarLogWaterSpeed] = {1, 3.0f};
        if (i == 1) r.sensors[kSonarLogWaterSpeed] = {1, kNaN}; // carried, but not a value
        AppendPlain(bytes, r, std::vector<u8>(100, 1));
    }
    // An unacceptable record between them is not replayed and ages nothing.
    std::vector<u8> withSkipped(bytes.begin(), bytes.begin() + kSonarLogHeaderBytes + kSmallRecord);
    AppendPlain(withSkipped, Record(1.0f, 0.0f, 1.0f), std::vector<u8>(100, 1));
    withSkipped.insert(withSkipped.end(), bytes.begin() + kSonarLogHeaderBytes + kSmallRecord, bytes.end());
    ASSERT_TRUE(StartBytes(withSkipped));

    for (int i = 0; i < 40; ++i) {
        const tPosted p = Next();
        SCOPED_TRACE(i);
        ASSERT_TRUE(p.next.posted);
        const bool temperatureValid = i < 30;
        EXPECT_EQ(replay->Sensors().Slot(1).age, i < 30 ? i : 30);
        EXPECT_EQ(p.temperatures.pairs[1], temperatureValid ? (tSonarReading{21.0f, 1}) : (tSonarReading{0.0f, 0}));
        const bool speedValid = i < 30 || i >= 35;
        EXPECT_EQ(p.speed, speedValid ? (tSonarReading{3.0f, 1}) : (tSonarReading{0.0f, 0}));
        EXPECT_EQ(p.temperatures.pairs[0].valid, 0) << "never carried";
    }
}

TEST_F(ReplayTest, PauseAndJumpWrapInsideTheFile) {
    ASSERT_TRUE(StartBytes(PlainLog(5)));
    EXPECT_EQ(replay->PollStatus(), 1);
    EXPECT_EQ(Depths(2), (std::vector<f32>{1.0f, 2.0f}));

    // A pause plays backwards from the present record, past the start to the last one.
    EXPECT_EQ(replay->SelectRecordedFile(0, 0), 1);
    EXPECT_EQ(replay->PollStatus(), 0);
    EXPECT_EQ(Depths(4), (std::vector<f32>{1.0f, 5.0f, 4.0f, 3.0f}));

    // The position stands after the record of depth 3 (index 2). Resuming with a jump of
    // 7 records (2 after wrapping the 5) goes on at index 3 + 2, wrapped to 0.
    EXPECT_EQ(replay->SelectRecordedFile(1, 7), 0);
    EXPECT_EQ(replay->PollStatus(), 1);
    EXPECT_EQ(Depths(2), (std::vector<f32>{1.0f, 2.0f}));

    // Standing at index 2, a pause with a jump of 12 (2) moves back to the data start;
    // playing backwards from there wraps to the last record.
    EXPECT_EQ(replay->SelectRecordedFile(0, 12), 1);
    EXPECT_EQ(Depths(3), (std::vector<f32>{5.0f, 4.0f, 3.0f}));
    // A jump that is a whole number of files changes nothing.
    EXPECT_EQ(replay->SelectRecordedFile(1, 10), 0);
    EXPECT_EQ(Depths(2), (std::vector<f32>{4.0f, 5.0f}));
}

TEST_F(ReplayTest, AShortPlainColumnShowsWhatFitsOverAShorterRange) {
    // n = 200 in a record with room for 100: the 100 samples cover 0..30 ft of 0..60.
    std::vector<u8> bytes = Header(kSmallRecord);
    std::vector<u8> samples(100, 90);
    AppendPlain(bytes, Record(5.0f), samples, kSmallRecord, 200);
    AppendPlain(bytes, Record(6.0f), samples, kSmallRecord, 0); // nothing to show
    ASSERT_TRUE(StartBytes(bytes));

    const tPosted p = Next();
    EXPECT_TRUE(p.next.posted);
    EXPECT_EQ(display[0], 90);
    EXPECT_EQ(display[958], 90);
    EXPECT_EQ(display[961], 0);
    EXPECT_EQ(raw[998], 90);
    EXPECT_EQ(raw[1001], 0);

    const tPosted empty = Next();
    EXPECT_TRUE(empty.next.posted);
    EXPECT_EQ(empty.depth.value, 6.0f);
    for (int i = 0; i < kReplayDisplayRows; ++i) ASSERT_EQ(display[i], 0) << i;

    // Record 7's range without width places zeros as well.
    ASSERT_TRUE(StartBytes(bytes));
    ctx.display = tColumnRange{30.0f, 30.0f};
    EXPECT_TRUE(Next().next.posted);
    for (int i = 0; i < kReplayDisplayRows; ++i) ASSERT_EQ(display[i], 0) << i;
}

TEST_F(ReplayTest, ANonFiniteDepthIsNotValid) {
    std::vector<u8> bytes = Header(kSmallRecord);
    for (f32 depth : {kNaN, kInf, -kInf, 8.0f}) AppendPlain(bytes, Record(depth), std::vector<u8>(100, 1));
    ASSERT_TRUE(StartBytes(bytes));
    for (int i = 0; i < 3; ++i) {
        const tPosted p = Next();
        EXPECT_TRUE(p.next.posted);
        EXPECT_EQ(p.depth.valid, 0) << i;
        EXPECT_TRUE(std::isfinite(p.depth.value)) << i;
    }
    EXPECT_EQ(Next().depth, (tSonarReading{8.0f, 1}));
}

TEST_F(ReplayTest, TheBuiltInSceneRepeatsEvery585Columns) {
    ASSERT_TRUE(replay->Start(kReplayBuiltInScene));
    EXPECT_TRUE(replay->BuiltInScene());
    EXPECT_EQ(TraceCount("Sonar replay: built-in scene"), 1u);
    ctx.alternateIndex = 3;
    ctx.display = tColumnRange{0.0f, 64.0f};
    tSceneProfile profile;
    BuildSceneProfile(&profile);

    std::vector<f32> depths;
    for (int i = 0; i < 2 * kSceneColumns; ++i) {
        const tPosted p = Next();
        ASSERT_TRUE(p.next.posted);
        ASSERT_EQ(p.ids, (std::vector<u16>{kMsgSNDepthUpdate, kMsgSNTemperatureUpdate, kMsgSNScrollChart}));
        const i32 column = (i + 1) % kSceneColumns;
        ASSERT_EQ(replay->SceneCounter(), column);
        ASSERT_EQ(p.depth, (tSonarReading{f32(profile.depth[column]) * 64.0f / 960.0f, 1}));
        ASSERT_EQ(p.depthTag, 3u);
        const tSonarReading t = p.temperatures.pairs[0];
        ASSERT_EQ(t.valid, 1);
        ASSERT_GE(t.value, 9.9f);
        ASSERT_LE(t.value, 10.1f);
        ASSERT_EQ(p.temperatures.pairs[1].valid + p.temperatures.pairs[2].valid, 0);
        // The bottom: the scene's sample d lies at display row 2d over 0..64 ft.
        ASSERT_GT(display[2 * profile.depth[column] + 1], 0) << i;
        depths.push_back(p.depth.value);
    }
    for (int i = 0; i < kSceneColumns; ++i) ASSERT_EQ(depths[size_t(i)], depths[size_t(i + kSceneColumns)]);
    EXPECT_EQ(TraceCount("Sonar replay stopped"), 0u);
    replay->Stop();
    EXPECT_EQ(TraceCount("Sonar replay stopped: switched off"), 1u);
    EXPECT_FALSE(Next().next.posted);
}

} // namespace
} // namespace sonar_replay_test
} // namespace replaytest
