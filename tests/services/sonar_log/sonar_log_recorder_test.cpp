// The sonar log recorder over the Flash package: on a device kept in memory (records read
// back under the header rule, the commits, the ways a recording stops) and on a small FAT
// card that fills up.
#include "services/sonar_log/sonar_log_recorder.h"
#include "tests/support/sonar_log_streams.h"
#include "tests/support/fat_test_support.h"
#include "tests/support/flash_test_support.h"
#include "tests/support/trace_capture.h"

#include "kernel/scheduler.h"
#include "storage/devices/device_kinds.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/file_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Column i: its samples and readings follow i, so every record can be told apart.
struct tColumnMaker {
    std::vector<u8> samples;
    tSonarLogColumn column;
    tSonarLogReadings readings;

    void Make(int i) {
        samples.assign(size_t(100 + i % 50), 0);
        for (size_t s = 0; s < samples.size(); ++s) samples[s] = u8(i * 3 + int(s));
        column = tSonarLogColumn{f32(i % 3), 40.0f + f32(i), samples.data(), u16(samples.size())};
        readings = tSonarLogReadings{};
        readings.sensors[0] = {1, 10.0f + f32(i) / 8};
        readings.sensors[2] = {u8(i & 1), 20.0f};
        readings.sensors[kSonarLogWaterSpeed] = {1, f32(i) / 4};
        readings.depth = 12.0f + f32(i) / 2;
        readings.depthValid = u8(i % 5 != 0);
        readings.depthFlag = u8(i % 7 == 0);
    }
};

void Feed(tSonarLogRecorder& recorder, int from, int to) {
    tColumnMaker m;
    for (int i = from; i < to; ++i) {
        m.Make(i);
        recorder.AddColumn(m.column, m.readings);
    }
}

// Reads a whole log under the header rule and checks every record against the column it
// came from; the number of records that read back as written.
int CheckLog(tSerialize& in, i32 length) {
    tSonarLogHeader h;
    if (!ReadSonarLogHeader(in, length, h)) return -1;
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.headerWord, 0);
    EXPECT_EQ(h.recordSize, 1961);
    EXPECT_EQ(h.compressedSamples, 0u);
    EXPECT_EQ(h.dataStart, 10);
    tColumnMaker m;
    std::vector<u8> samples(kSonarLogColumnSamples);
    for (int i = 0; i < h.recordCount; ++i) {
        m.Make(i);
        tSonarLogRecord r;
        u16 count = 0;
        if (!ReadSonarLogRecord(in, r) ||
            !ReadSonarLogPlainColumn(in, h.recordSize, r, samples.data(), u16(samples.size()), &count)) {
            ADD_FAILURE() << "record " << i << " cut";
            return i;
        }
        samples.resize(count);
        const bool same = r.rangeStart == m.column.rangeStart && r.rangeEnd == m.column.rangeEnd &&
                          r.sensors[0].present == 1 && r.sensors[0].value == m.readings.sensors[0].value &&
                          r.sensors[1].present == 0 && r.sensors[2].present == m.readings.sensors[2].present &&
                          r.sensors[3].value == m.readings.sensors[3].value && r.depth == m.readings.depth &&
                          r.depthValid == m.readings.depthValid && r.depthFlag == m.readings.depthFlag &&
                          r.check == 0 && r.checkValue == 0 && samples == m.samples;
        samples.resize(kSonarLogColumnSamples);
        if (!same) {
            ADD_FAILURE() << "record " << i << " differs";
            return i;
        }
    }
    return h.recordCount;
}

tSonarLogSource Source(bool on, const char* path = "A:\\SONAR1.SLG") {
    tSonarLogSource s;
    s.on = on ? 1 : 0;
    s.name = tString(path);
    return s;
}

constexpr i32 kRecordBytes = kSonarLogRecordBytes;
constexpr i32 kHeaderBytes = kSonarLogHeaderBytes;

class SonarLogRecorderTest : public ::testing::Test {
protected:
    fftest::tTraceCapture trace; // first in, last out: it hears the recorder go
    void SetUp() override {
        KernelResetForTests(); // direct calls: no kernel runs in these tests
        flashtest::RegisterFakeKind();
        SetSlotSpecOverride("fake");
        FlashServerResetForTests();
        fake = flashtest::NextFake();
        ASSERT_NE(fake, nullptr);
        FlashServer().CheckDevices();
        trace.Clear();
    }
    void TearDown() override {
        recorder.reset();
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
    }

    // The log's file of the fake device.
    flashtest::tFakeDevice::tFile* LogFile() {
        for (auto& f : fake->files)
            if (f.used && f.name == "SONAR1.SLG") return &f;
        return nullptr;
    }
    // Reads the log back through the Flash package.
    int ReadBack(u32 fileId) {
        tFileRead in;
        if (in.Open(fileId, false) != 1) return -2;
        return CheckLog(in, in.Length());
    }

    flashtest::tFakeDevice* fake = nullptr;
    std::unique_ptr<tSonarLogRecorder> recorder = std::make_unique<tSonarLogRecorder>();
};

TEST_F(SonarLogRecorderTest, AHundredRecordsReadBackUnderTheHeaderRule) {
    recorder->ApplySource(Source(true));
    ASSERT_TRUE(recorder->Recording());
    Feed(*recorder, 0, 100);
    EXPECT_EQ(recorder->RecordsWritten(), 100u);
    EXPECT_EQ(recorder->RecordsCommitted(), 100u); // the fifth commit came with the last
    recorder->ApplySource(Source(false));
    EXPECT_FALSE(recorder->Recording());
    auto* file = LogFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->length, u32(kHeaderBytes + 100 * kRecordBytes));
    EXPECT_EQ(ReadBack(recorder->FileId()), 100);
}

TEST_F(SonarLogRecorderTest, EveryTwentiethRecordCommitsTheFile) {
    recorder->ApplySource(Source(true));
    auto* file = LogFile();
    ASSERT_NE(file, nullptr);
    Feed(*recorder, 0, 19);
    EXPECT_EQ(file->length, 0u) << "nothing is durable before the first commit";
    Feed(*recorder, 19, 20);
    EXPECT_EQ(file->length, u32(kHeaderBytes + 20 * kRecordBytes));
    Feed(*recorder, 20, 59);
    EXPECT_EQ(file->length, u32(kHeaderBytes + 40 * kRecordBytes));
    EXPECT_EQ(recorder->RecordsCommitted(), 40u);
    EXPECT_EQ(ReadBack(recorder->FileId()), 40);
    // The record set again as it is goes on with the same file.
    recorder->ApplySource(Source(true));
    Feed(*recorder, 59, 60);
    EXPECT_EQ(file->length, u32(kHeaderBytes + 60 * kRecordBytes));
}

TEST_F(SonarLogRecorderTest, EachStopLeavesOneTraceLineAndTheRecordsSoFar) {
    struct {
        const char* label;
        int columns;
        int failAtUnit; // -1: no failure
        const char* stop; // "off", "notice" or "" (the failure stops it)
        const char* line;
        int kept;
    } const cases[] = {
        {"off", 45, -1, "off", "Sonar log stopped (off): 45 records kept", 45},
        {"device removed", 45, -1, "notice", "Sonar log stopped (device removed): 45 records kept", 45},
        // Unit 60 of 1 KiB lies inside record 31: the records before it reached the device.
        {"failed write", 45, 60, "", "Sonar log stopped (write failed): 20 records kept", 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        recorder = std::make_unique<tSonarLogRecorder>();
        fake->failAtUnit = c.failAtUnit;
        recorder->ApplySource(Source(true));
        ASSERT_TRUE(recorder->Recording());
        Feed(*recorder, 0, c.columns);
        if (std::string(c.stop) == "off") recorder->ApplySource(Source(false));
        if (std::string(c.stop) == "notice") {
            // Another device's removal, or another subscriber's notice, is not ours.
            recorder->OnNotice(tMsgFLDeviceRemoved(tSonarLogRecorder::kFlashNoticeCode, 1));
            recorder->OnNotice(tMsgFLDeviceRemoved(0, 0));
            EXPECT_TRUE(recorder->Recording());
            recorder->OnNotice(tMsgFLDeviceRemoved(tSonarLogRecorder::kFlashNoticeCode, 0));
        }
        EXPECT_FALSE(recorder->Recording());
        EXPECT_EQ(trace.CountHolding("Sonar log"), 1);
        EXPECT_EQ(trace.CountHolding(c.line), 1);
        const u32 written = recorder->RecordsWritten();
        Feed(*recorder, c.columns, c.columns + 30); // nothing more is written
        EXPECT_EQ(recorder->RecordsWritten(), written);
        recorder->ApplySource(Source(false));
        EXPECT_EQ(trace.CountHolding("Sonar log"), 1);
        EXPECT_EQ(ReadBack(recorder->FileId()), c.kept);
    }
}

TEST_F(SonarLogRecorderTest, AFailedWriteRightAfterACommitKeepsTheCommittedRecords) {
    recorder->ApplySource(Source(true));
    Feed(*recorder, 0, 20);
    ASSERT_EQ(recorder->RecordsCommitted(), 20u);
    // The unit that holds the end of record 20 is written again with the next records.
    fake->failAtUnit = (kHeaderBytes + 20 * kRecordBytes) / i32(flashtest::tFakeDevice::kUnit);
    Feed(*recorder, 20, 40);
    EXPECT_FALSE(recorder->Recording());
    EXPECT_EQ(ReadBack(recorder->FileId()), 20);
}

TEST_F(SonarLogRecorderTest, APathWithoutADriveOrAFileStartsNothing) {
    for (const char* path : {"SONAR1.SLG", "", "A:", "A:\\", "Q:\\X.SLG", "5:\\X.SLG"}) {
        SCOPED_TRACE(path);
        trace.Clear();
        recorder->ApplySource(Source(true, path));
        EXPECT_FALSE(recorder->Recording());
        EXPECT_EQ(trace.CountHolding("Sonar log not started"), 1);
    }
    tString name;
    i16 slot = -1;
    ASSERT_TRUE(SplitUnitPath(tString("c:\\Logs\\A.SLG"), &slot, &name));
    EXPECT_EQ(slot, 2);
    EXPECT_TRUE(name == tString("Logs\\A.SLG"));
}

// A FAT card of 1 MiB, one sector a cluster, in slot 0: the recorder writes until the
// card is full.
class SonarLogFullCardTest : public ::testing::Test {
protected:
    fftest::tTraceCapture trace;
    void SetUp() override {
        KernelResetForTests();
        RegisterStorageDeviceKinds();
        RegisterFatDeviceKinds();
        image_ = folder_ / "card.img";
        std::string out;
        ASSERT_TRUE(fattest::MakeSparse(image_, 2048));
        ASSERT_EQ(fattest::Shell("mkfs.fat -s 1 " + fattest::Q(image_), &out), 0) << out;
        SetSlotSpecOverride(("mmc:" + image_).c_str());
        FlashServerResetForTests();
        FlashServer().CheckDevices();
        trace.Clear();
    }
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
    }

    tTempFolder folder_{"sonar_log_card_"};
    std::string image_;
};

TEST_F(SonarLogFullCardTest, AFullCardKeepsTheCommittedRecords) {
    trace.Clear();
    auto recorder = std::make_unique<tSonarLogRecorder>();
    recorder->ApplySource(Source(true));
    ASSERT_TRUE(recorder->Recording());
    int columns = 0;
    tColumnMaker m;
    while (recorder->Recording() && columns < 2000) {
        m.Make(columns++);
        recorder->AddColumn(m.column, m.readings);
    }
    ASSERT_FALSE(recorder->Recording()) << "the card never filled";
    const u32 committed = recorder->RecordsCommitted();
    EXPECT_GT(committed, 400u); // about 1 MiB of records
    EXPECT_EQ(committed % tSonarLogRecorder::kCommitEvery, 0u);
    EXPECT_EQ(trace.CountHolding("Sonar log stopped (write failed)"), 1);
    recorder.reset();
    SetSlotSpecOverride(nullptr);
    FlashServerResetForTests(); // the card let go

    std::string out;
    EXPECT_EQ(fattest::Shell("fsck.fat -n " + fattest::Q(image_), &out), 0) << out;
    const std::string copy = folder_ / "copy.slg";
    ASSERT_EQ(fattest::Shell("mcopy -i " + fattest::Q(image_) + " ::/SONAR1.SLG " + fattest::Q(copy), &out), 0)
        << out;
    std::vector<u8> bytes = fattest::ReadFile(copy);
    tVectorReadStream in(bytes);
    const int records = CheckLog(in, i32(bytes.size()));
    EXPECT_GE(records, int(committed));
}

} // namespace
