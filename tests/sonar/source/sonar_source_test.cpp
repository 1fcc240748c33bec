// The EventGenerator's sonar source: the Sonar notices into the data values, the data
// source and the status the sonar windows read, and channel 0's columns with the latest
// readings into a sonar log recorded on a host folder device.
#include "sonar/source/sonar_source.h"

#include "host/identity/model.h"
#include "host/startup/executable_name.h"
#include "kernel/heap.h"
#include "kernel/scheduler.h"
#include "kernel/virtual_clock.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/event_generator_server.h"
#include "services/services_globals.h"
#include "services/sonar_log/sonar_log_format.h"
#include "services/sonar_log/sonar_log_recorder.h"
#include "sonar/records/interface_sonar.h"
#include "storage/devices/device_kinds.h"
#include "storage/flash/file_read.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/slot_table.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The unit's own reading of a data item, as the sonar windows ask for it.
tDataValue Own(u32 type, u8 modifier) {
    // Fills in the data item first and the device last, because the source class is worked out
    // from the item, modifier included.
    tDeviceDataIdent ident = DeviceDataIdentOf(type, 0, 0);
    ident.data.datamodifier = modifier;
    ident.device = DeviceIdentOfClass(SourceClassOf(ident.data));
    tDataValue v;
    GetDataValue(v, ident, kDataAnyDevice);
    return v;
}

// A full row whose samples follow `seed`.
tMessageRef<tMsgSNRangeCellUpdate> RangeCells(u32 channel, u32 frequency, f32 top, f32 bottom, u8 seed) {
    // Builds a message the caller may still alter before passing it on, as the amplitude test does
    // with the flag, the cell end and the noise floor.
    tMessageRef<tMsgSNRangeCellUpdate> m;
    // EXPECT is used because a failing ASSERT returns without a value, which a function that
    // returns a message cannot do.
    EXPECT_TRUE(NewMessage(m, kSonarSourceNoticeCode, u8(0)));
    m->rangeStart = top;
    m->rangeEnd = bottom;
    m->sampleCount = kSonarSourceColumnSamples;
    m->cellStart = 0;
    // cellEnd is the index of the last sample, not one past it.
    m->cellEnd = kSonarSourceColumnSamples - 1;
    EXPECT_TRUE(m->samples.Allocate(kSonarSourceColumnSamples));
    // The samples wrap at 256: with seed 5, sample 1919 is 1924 modulo 256, which is 132. A
    // shifted or mixed-up column therefore shows in single samples.
    for (u32 i = 0; i < kSonarSourceColumnSamples; ++i) *m->samples.At(i) = u8(seed + i);
    m->alternateIndex = frequency;
    m->channelIndex = channel;
    return m;
}

// Builds a notice of type T from its constructor arguments and hands it straight to the source.
// The reference is dropped on return, so a notice still on the heap afterwards is one the source
// has kept.
template <class T, class... A> void Notice(A&&... args) {
    tMessageRef<T> m;
    ASSERT_TRUE(NewMessage(m, std::forward<A>(args)...));
    SonarSource().OnNotice(*m);
}

// The second pair defaults to not valid, so a test that names one temperature sends only that one
// as a valid reading.
tSonarTemperatures Temperatures(f32 first, u8 firstValid, f32 second = 0, u8 secondValid = 0) {
    tSonarTemperatures t;
    t.pairs[0] = {first, firstValid};
    t.pairs[1] = {second, secondValid};
    return t;
}

// Sets up the source with no kernel running and compares the heap in use before and after each
// test, so that a notice that was not released makes the test fail.
class SonarSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests(); // direct calls: no kernel runs in these tests
        UseVirtualClock();
        SelectProductModel();
        BuildDataValues();
        ClearDataValues();
        BuildEventGeneratorServer();
        BuildSonarLogRecorder();
        BuildSonarSource();
        SonarSource().Reset();
        // The settings the automatic range reads exist before the heap is counted.
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 range;
        tInterfaceSonar::GetRecord7(preset, &range);
        // Taken last, so that the blocks allocated by the builders and by reading the settings
        // belong to the baseline and do not look like leaks.
        heapBefore_ = HeapBytesInUse();
    }
    void TearDown() override {
        // Reset comes before the heap is compared, so that what the source still holds from the
        // test is not counted.
        SonarSource().Reset();
        ClearDataValues();
        VirtualClockResetForTests();
        if (checkHeap_) {
            EXPECT_EQ(HeapBytesInUse(), heapBefore_) << "every notice is released";
        }
    }

    u32 heapBefore_ = 0;
    bool checkHeap_ = true; // off where the Flash package keeps blocks of its own
};

TEST_F(SonarSourceTest, ValidReadingsBecomeTheDataValues) {
    // The two depths differ, 31.5 and 7.0, so the check below shows which of them became the data
    // value. The last two arguments are the frequencies of channels 0 and 1.
    Notice<tMsgSNNewDepth>(kSonarSourceNoticeCode, tSonarReading{31.5f, 1}, tSonarReading{7.0f, 1}, 2u, 0u);
    Notice<tMsgSNNewTemperature>(kSonarSourceNoticeCode, Temperatures(10.05f, 1, 30.0f, 1));
    Notice<tMsgSNNewWaterSpeed>(kSonarSourceNoticeCode, tSonarReading{4.25f, 1});

    const tDataValue depth = Own(kDataDepth, 0);
    EXPECT_TRUE(depth.IsValid());
    EXPECT_FLOAT_EQ(depth.value, 31.5);
    const tDataValue water = Own(kDataTemperature, kTemperatureWater);
    EXPECT_TRUE(water.IsValid());
    // Compared as floats, because the reading started as 10.05f, which is not equal to the double
    // 10.05.
    EXPECT_FLOAT_EQ(water.value, 10.05);
    const tDataValue speed = Own(kDataSpeed, kSpeedWater);
    EXPECT_TRUE(speed.IsValid());
    EXPECT_FLOAT_EQ(speed.value, 4.25);
    // The second temperature and the alternate depth are not data values.
    EXPECT_FALSE(Own(kDataTemperature, kTemperatureOutside).IsValid());

    // Not-valid readings leave the data values as they were; the source keeps them.
    Notice<tMsgSNNewDepth>(kSonarSourceNoticeCode, tSonarReading{0.0f, 0}, tSonarReading{}, 2u, 0u);
    Notice<tMsgSNNewTemperature>(kSonarSourceNoticeCode, Temperatures(99.0f, 0));
    Notice<tMsgSNNewWaterSpeed>(kSonarSourceNoticeCode, tSonarReading{9.0f, 0});
    EXPECT_FLOAT_EQ(Own(kDataDepth, 0).value, 31.5);
    EXPECT_FLOAT_EQ(Own(kDataTemperature, kTemperatureWater).value, 10.05);
    EXPECT_FLOAT_EQ(Own(kDataSpeed, kSpeedWater).value, 4.25);
    // The source replaces its own readings even when they are not valid, so the depth here is 0
    // with its valid byte 0, while the data value above still shows 31.5.
    const tSonarSourceReadings r = SonarSource().Readings();
    EXPECT_EQ(r.depth, (tSonarReading{0.0f, 0}));
    EXPECT_EQ(r.speed, (tSonarReading{9.0f, 0}));
    // Both start at 9, which no notice has sent, so the values checked must come from the latest
    // depth notice.
    u32 b = 9, c = 9;
    SonarSource().ChannelFrequencies(&b, &c);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 0u);

    // Stores of the data values stay valid for 10 s only.
    ASSERT_TRUE(AdvanceVirtualTime(kDataValueLifetimeMs + 100));
    // The clock has moved 100 ms past the lifetime, and the last valid store lies at least that
    // far back.
    EXPECT_FALSE(Own(kDataDepth, 0).IsValid());
}

TEST_F(SonarSourceTest, ColumnsAndSensitivitiesReachTheDataSourceAndTheStatus) {
    // Channel 0 runs at frequency 2, channel 1 at frequency 4 (the depth notice says so).
    Notice<tMsgSNNewDepth>(kSonarSourceNoticeCode, tSonarReading{20.0f, 1}, tSonarReading{}, 2u, 4u);
    // A row is found again in two ways: the data source looks it up by frequency (2 and 4 here),
    // the status by channel (0 and 1).
    SonarSource().OnNotice(*RangeCells(0, 2, 0.0f, 100.0f, 5));
    SonarSource().OnNotice(*RangeCells(1, 4, 10.0f, 60.0f, 77));

    tSonarDataSource& data = SonarSource().DataSource();
    auto column = std::make_unique<tSonarSourceColumn>();
    // The first argument is a frequency, not a channel, so 2 gives the row that channel 0 sent.
    data.ReadColumn(2, column.get());
    EXPECT_EQ(column->rangeTop, 0.0f);
    EXPECT_EQ(column->rangeBottom, 100.0f);
    EXPECT_EQ(column->sampleCount, kSonarSourceColumnSamples);
    EXPECT_EQ(column->samples[0], 5);
    EXPECT_EQ(column->samples[1919], u8(5 + 1919));
    data.ReadColumn(4, column.get());
    EXPECT_EQ(column->rangeTop, 10.0f);
    EXPECT_EQ(column->samples[10], u8(87));
    data.ReadColumn(0, column.get());
    EXPECT_EQ(column->sampleCount, 0) << "no column of frequency 0 came";
    // A frequency past the five is frequency 0's.
    SonarSource().OnNotice(*RangeCells(0, 9, 1.0f, 2.0f, 0));
    data.ReadColumn(0, column.get());
    // The row sent with frequency 9 ended at 2.0 and is now found under 0, which was empty a
    // moment ago.
    EXPECT_EQ(column->rangeBottom, 2.0f);

    tSonarSourceStatus& status = SonarSource().Status();
    // The caller owns this buffer and ReadChannel fills it with the samples, so it has to have
    // room for a full column.
    std::vector<u8> copy(kSonarSourceColumnSamples);
    const tSonarChannelStatus ch1 = status.ReadChannel(1, copy.data());
    EXPECT_EQ(ch1.sampleCount, kSonarSourceColumnSamples);
    ASSERT_NE(ch1.samples, nullptr);
    EXPECT_EQ(ch1.samples[0], 77);
    EXPECT_EQ(copy[1], 78);
    // The row with frequency 9 also came from channel 0. Its seed of 0 has replaced the 5 of the
    // first row, because the status keeps only the latest column of a channel.
    EXPECT_EQ(status.ReadChannel(0).samples[0], 0) << "channel 0's latest column is the last one";
    // There are only channels 0 and 1, and for an index past them the sample pointer is null. It
    // must be checked before it is used.
    EXPECT_EQ(status.ReadChannel(2).samples, nullptr);
    EXPECT_EQ(status.SupplyVoltage(), EventGenerator().SupplyVoltage());
    status.SetOverride(1);
    EXPECT_EQ(status.Override(), 1);

    // Sensitivities: channel 0's three at frequency 2, channel 1's at frequency 4.
    tSonarSensitivities s;
    for (int v = 0; v < 3; ++v) {
        // The ranges 10 to 12 and 50 to 52 do not overlap, so values given to the wrong channel or
        // variant would show.
        s.values[0][v] = u16(10 + v);
        s.values[1][v] = u16(50 + v);
    }
    Notice<tMsgSNNewSensitivity>(kSonarSourceNoticeCode, s);
    for (u32 v = 0; v < 3; ++v) {
        // The notice names channels, the data source is asked by frequency. The depth notice at
        // the top links them: channel 0 is at 2, channel 1 at 4. Frequency 0 belongs to neither,
        // so it reads 0.
        EXPECT_EQ(data.Sensitivity(2, v), 10 + v);
        EXPECT_EQ(data.Sensitivity(4, v), 50 + v);
        EXPECT_EQ(data.Sensitivity(0, v), 0);
    }
    EXPECT_EQ(data.Sensitivity(2, 3), 0) << "there are three pane variants";
}

TEST_F(SonarSourceTest, EachColumnSlotKeepsWhatTheAmplitudeColumnDraws) {
    tSonarSourceStatus& status = SonarSource().Status();
    auto column = std::make_unique<tSonarAmplitudeColumn>();
    // The return value tells whether the slot has a column yet, so callers must check it before
    // they draw.
    EXPECT_FALSE(status.ReadAmplitudeColumn(0, column.get())) << "before the first column";

    // This column goes to slot 1 with its bottom locked. The read turns its flag into the
    // threshold and, because of the lock, its cellEnd into the boundary index.
    tMessageRef<tMsgSNRangeCellUpdate> locked = RangeCells(1, 4, 10.0f, 60.0f, 77);
    locked->flag = 42;
    locked->cellEnd = 1500;
    locked->bottomLocked = 1;
    ASSERT_TRUE(locked->noiseFloor.Allocate(kSonarSourceColumnSamples));
    // One level per 16 samples keeps the values within a byte without wrapping: sample 1919 gives
    // 1919 / 16 = 119, the value checked below.
    for (u32 i = 0; i < kSonarSourceColumnSamples; ++i) *locked->noiseFloor.At(i) = u8(i / 16);
    SonarSource().OnNotice(*locked);
    // A column without a locked bottom and without floor levels.
    tMessageRef<tMsgSNRangeCellUpdate> unlocked = RangeCells(0, 2, 0.0f, 100.0f, 5);
    unlocked->flag = 7;
    // A cell end is set although the bottom is not locked. It must not come through as a boundary,
    // which is why 0 and not 900 is expected.
    unlocked->cellEnd = 900;
    SonarSource().OnNotice(*unlocked);

    // The slot is the channel number. Channel 1's data has to be intact although channel 0's
    // column came after it.
    ASSERT_TRUE(status.ReadAmplitudeColumn(1, column.get()));
    EXPECT_EQ(column->rangeStart, 10.0f);
    EXPECT_EQ(column->rangeEnd, 60.0f);
    EXPECT_EQ(column->threshold, 42);
    EXPECT_EQ(column->boundaryIndex, 1500);
    EXPECT_EQ(column->sampleCount, kSonarSourceColumnSamples);
    EXPECT_EQ(column->samples[0], 77);
    EXPECT_EQ(column->samples[1919], u8(77 + 1919));
    EXPECT_EQ(column->noiseFloor[0], 0);
    EXPECT_EQ(column->noiseFloor[1919], 119);

    ASSERT_TRUE(status.ReadAmplitudeColumn(0, column.get()));
    EXPECT_EQ(column->rangeEnd, 100.0f);
    EXPECT_EQ(column->threshold, 7);
    EXPECT_EQ(column->boundaryIndex, 0) << "the bottom was not locked";
    EXPECT_EQ(column->samples[1], 6);
    // The column object still holds slot 1's floor levels from the read above, so zeros here prove
    // that the read overwrites them when a notice brought no floor.
    EXPECT_EQ(std::vector<u8>(column->noiseFloor, column->noiseFloor + kSonarSourceColumnSamples),
              std::vector<u8>(kSonarSourceColumnSamples, 0));

    EXPECT_FALSE(status.ReadAmplitudeColumn(2, column.get())) << "two slots";
    // A failed read also sets the sample count to 0, so the object does not pass off slot 0's
    // column as this one.
    EXPECT_EQ(column->sampleCount, 0);
}

TEST_F(SonarSourceTest, KeepsTheAlarmSettingsAndTheInstallation) {
    tAlarmSettings alarms;
    alarms.flags = 0x5;
    alarms.values[2] = 25.0f;
    SonarSource().SetAlarmSettings(alarms);
    EXPECT_EQ(SonarSource().AlarmSettings().flags, 0x5);
    EXPECT_EQ(SonarSource().AlarmSettings().values[2], 25.0f);
    // This value was not set by the test. It is the record's own default, which shows that the
    // source takes over the whole record and not just the changed fields.
    EXPECT_EQ(SonarSource().AlarmSettings().values[3], 40.0f);
    SonarSource().SetInstallation(tSonarInstallation{2.5f, 105, -1.0f});
    EXPECT_EQ(SonarSource().Installation().speedCalibration, 105);
    // The data source's keel offset follows from the installation without a separate call.
    EXPECT_EQ(SonarSource().DataSource().KeelOffset(), 2.5f);
}

// The data values carry record 10's calibrations: the depth below the surface, the
// calibrated water speed and the corrected water temperature; a new record 10 stores the
// latest readings again, so what the windows show follows it at once.
TEST_F(SonarSourceTest, TheInstallationsCalibrationsReachTheDataValues) {
    // With these values the depth becomes 31.5 + 2.5 = 34.0, the speed 4.0 less 10 % = 3.6, and
    // the temperature 10.0 + 9.0 / 1.8 = 15.0. The temperature correction is thus divided by 1.8
    // before it is added.
    SonarSource().SetInstallation(tSonarInstallation{2.5f, -10, 9.0f});
    Notice<tMsgSNNewDepth>(kSonarSourceNoticeCode, tSonarReading{31.5f, 1}, tSonarReading{}, 2u, 0u);
    Notice<tMsgSNNewTemperature>(kSonarSourceNoticeCode, Temperatures(10.0f, 1));
    Notice<tMsgSNNewWaterSpeed>(kSonarSourceNoticeCode, tSonarReading{4.0f, 1});
    EXPECT_DOUBLE_EQ(Own(kDataDepth, 0).value, 34.0);
    EXPECT_DOUBLE_EQ(Own(kDataSpeed, kSpeedWater).value, 3.6);
    EXPECT_DOUBLE_EQ(Own(kDataTemperature, kTemperatureWater).value, 15.0);

    struct tCase {
        const char* name;
        tSonarInstallation installation;
        f64 depth;
        f64 speed;
        f64 temperature;
    };
    constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
    constexpr f32 kInf = std::numeric_limits<f32>::infinity();
    // The speed calibration is a percentage held within -99 and 99: -500 acts as -99 and leaves
    // 4.0 × 0.01 = 0.04, while 99 gives 7.96. A keel offset or temperature correction that is not
    // a finite number counts as 0.
    const tCase cases[] = {
        {"none", {0, 0, 0}, 31.5, 4.0, 10.0},
        {"negative keel, faster", {-1.5f, 25, -1.8f}, 30.0, 5.0, 9.0},
        {"calibration at its ends", {0, 99, 0}, 31.5, 7.96, 10.0},
        {"calibration past its ends", {0, -500, 0}, 31.5, 0.04, 10.0},
        {"not numbers", {kNaN, 0, kInf}, 31.5, 4.0, 10.0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No new notice is sent between the cases. Each installation is applied to the readings as
        // they came in, so the corrections of one case do not add up with those of the next.
        SonarSource().SetInstallation(c.installation);
        EXPECT_DOUBLE_EQ(Own(kDataDepth, 0).value, c.depth);
        EXPECT_NEAR(Own(kDataSpeed, kSpeedWater).value, c.speed, 1e-9);
        // The tolerance is wider than for the speed, because -1.8f is not exactly -1.8 once it is
        // widened to a double.
        EXPECT_NEAR(Own(kDataTemperature, kTemperatureWater).value, c.temperature, 1e-6);
        EXPECT_TRUE(Own(kDataDepth, 0).IsValid());
    }
    // The readings the source keeps stay the transducer's.
    EXPECT_EQ(SonarSource().Readings().depth, (tSonarReading{31.5f, 1}));

    // A reading no longer served is not brought back by a change.
    AdvanceVirtualTime(kDataValueLifetimeMs + 100);
    ASSERT_FALSE(Own(kDataDepth, 0).IsValid());
    // Storing the old readings again would give them a new lifetime, and the windows would show an
    // outdated depth as valid.
    SonarSource().SetInstallation(tSonarInstallation{1.0f, 0, 0});
    EXPECT_FALSE(Own(kDataDepth, 0).IsValid());
    EXPECT_FALSE(Own(kDataSpeed, kSpeedWater).IsValid());
}

// The recorder writes channel 0's columns to a folder beside the executable.
class SonarSourceRecordingTest : public SonarSourceTest {
protected:
    void SetUp() override {
        // The base fixture builds the recorder and the source, so it runs before the storage is
        // put in place.
        SonarSourceTest::SetUp();
        checkHeap_ = false;
        bin_ = folder_.Path() + "/bin";
        // The folder has to exist before CheckDevices looks for devices. The recorded file is
        // expected in it.
        std::filesystem::create_directories(bin_ + "/Maps2");
        // Only the path is set and no such file is created; it places the device folder inside the
        // temporary folder.
        SetExecutablePath((bin_ + "/fishfinder").c_str());
        RegisterStorageDeviceKinds();
        SetSlotSpecOverride("folder:2");
        FlashServerResetForTests();
        // Comes last, because the device kinds, the slot override and the reset server must all be
        // in place when the devices are looked up.
        FlashServer().CheckDevices();
    }
    void TearDown() override {
        // A default source is switched off. Applying it ends the recording while the device is
        // still there, before the slot override and the server are reset.
        tSonarLogSource off;
        SonarLogRecorder().ApplySource(off);
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
        SonarSourceTest::TearDown();
    }

    // Being a member, the folder is destroyed only after TearDown has run, so it is still there
    // while the recorder stops.
    tTempFolder folder_{"sonar_source_"};
    std::string bin_;
};

TEST_F(SonarSourceRecordingTest, ChannelZerosColumnsAreRecordedWithTheLatestReadings) {
    tSonarLogSource on;
    on.on = 1;
    on.name = tString("A:\\SOURCE.SLG");
    SonarLogRecorder().ApplySource(on);
    // Without a running recording the rest of the test would have no file to read, so it stops
    // here.
    ASSERT_TRUE(SonarLogRecorder().Recording());

    const int kColumns = 20; // one commit
    for (int i = 0; i < kColumns; ++i) {
        // In each pass the readings come before the column, because a record takes the readings
        // that are current when its column arrives. The depth is not valid for i = 0, 4, 8, 12 and
        // 16.
        Notice<tMsgSNNewDepth>(kSonarSourceNoticeCode, tSonarReading{10.0f + f32(i), u8(i % 4 != 0)}, tSonarReading{},
                               0u, 1u);
        Notice<tMsgSNNewTemperature>(kSonarSourceNoticeCode, Temperatures(9.5f + f32(i) / 10, 1, 3.0f, 0));
        // The speed is valid only for odd i, a different pattern from the depth's, so that swapped
        // valid bytes would show.
        Notice<tMsgSNNewWaterSpeed>(kSonarSourceNoticeCode, tSonarReading{f32(i) / 2, u8(i & 1)});
        // Both the range end (50 to 69) and the seed change with i, so each record can be matched
        // to its own column.
        SonarSource().OnNotice(*RangeCells(0, 0, 0.0f, 50.0f + f32(i), u8(i)));
        // Channel 1's columns are not recorded.
        SonarSource().OnNotice(*RangeCells(1, 1, 0.0f, 400.0f, 0));
    }
    // Forty columns were sent, twenty per channel, and the count of 20 shows that channel 1's were
    // left out.
    EXPECT_EQ(SonarLogRecorder().RecordsWritten(), u32(kColumns));
    EXPECT_EQ(SonarLogRecorder().RecordsCommitted(), u32(kColumns));
    EXPECT_TRUE(std::filesystem::exists(bin_ + "/Maps2/SOURCE.SLG"));

    tFileRead in;
    ASSERT_EQ(in.Open(SonarLogRecorder().FileId(), false), 1);
    tSonarLogHeader h;
    ASSERT_TRUE(ReadSonarLogHeader(in, in.Length(), h));
    // Asserted, because the loop below reads exactly this number of records one after another.
    ASSERT_EQ(h.recordCount, kColumns);
    std::vector<u8> samples(kSonarLogColumnSamples);
    for (int i = 0; i < kColumns; ++i) {
        SCOPED_TRACE(i);
        tSonarLogRecord r;
        u16 count = 0;
        ASSERT_TRUE(ReadSonarLogRecord(in, r));
        // Reads on from where the record's fixed part ended, so the two reads must stay in this
        // order. The record size comes from the file's header.
        ASSERT_TRUE(ReadSonarLogPlainColumn(in, h.recordSize, r, samples.data(), u16(samples.size()), &count));
        EXPECT_EQ(r.rangeEnd, 50.0f + f32(i));
        // The depth value is recorded even where its valid byte is 0, so a reader of the log has
        // to look at depthValid before using it.
        EXPECT_EQ(r.depth, 10.0f + f32(i));
        EXPECT_EQ(r.depthValid, u8(i % 4 != 0));
        EXPECT_EQ(r.sensors[0].present, 1);
        EXPECT_FLOAT_EQ(r.sensors[0].value, 9.5f + f32(i) / 10);
        EXPECT_EQ(r.sensors[1].present, 0);
        EXPECT_EQ(r.sensors[kSonarLogWaterSpeed].present, u8(i & 1));
        // As with the depth, the speed is written for even i too, with its present byte 0.
        EXPECT_EQ(r.sensors[kSonarLogWaterSpeed].value, f32(i) / 2);
        ASSERT_EQ(count, kSonarLogColumnSamples);
        EXPECT_EQ(samples[0], u8(i));
        // A sample deep in the column shows that more than its start was kept. For i = 0 it is
        // 1000 modulo 256, which is 232.
        EXPECT_EQ(samples[1000], u8(i + 1000));
    }
}

} // namespace
