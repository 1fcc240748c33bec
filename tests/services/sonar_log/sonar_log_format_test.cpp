// The sonar log file form: the record byte for byte, the header rule, plain columns that
// claim more samples than their record holds, and slgtool's files, sound and spoiled.
#include "services/sonar_log/sonar_log_format.h"
#include "tests/support/sonar_log_streams.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Pins the log format down from both sides: the write functions are checked against literal
// offsets and bytes, and the read functions against what the writer made, hand-built headers and
// columns, and files from an external tool. The small decoders here pick values out of raw bytes,
// so the layout test does not lean on the reader it would otherwise have to trust. Reading has a
// fixed order on one stream: header, then for each record the fixed part followed by its column,
// which leaves the stream at the next record.
f32 F32At(const std::vector<u8>& b, size_t at) {
    f32 v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

u16 U16At(const std::vector<u8>& b, size_t at) { return u16(b[at] | b[at + 1] << 8); }

i32 I32At(const std::vector<u8>& b, size_t at) {
    // Each byte is widened to u32 before its shift, so a top byte of 0x80 or more never shifts
    // into an int's sign bit. The bytes C0 1D FE FF give 0xFFFE1DC0, which is -123456.
    return i32(u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24);
}

// Neighbouring fields of the same type mostly hold different values, so two swapped floats show up
// in the offset checks.
tSonarLogRecord SampleRecord() {
    tSonarLogRecord r;
    r.rangeStart = 2.5f;
    r.rangeEnd = 80.0f;
    r.sensors[0] = {1, 11.5f};
    // A sensor marked absent still carries a value: the layout test expects -3.0 at offset 14, so
    // the writer must store it whatever the flag says.
    r.sensors[1] = {0, -3.0f};
    r.sensors[2] = {1, 22.25f};
    r.sensors[3] = {1, 5.2f};
    r.depth = 33.75f;
    r.depthValid = 1;
    r.depthFlag = 1;
    r.check = 7;
    r.checkValue = -123456;
    return r;
}

TEST(SonarLogFormat, TheRecordLiesAtItsOffsetsAndFillsItsSize) {
    tVectorWriteStream out;
    const u8 samples[3] = {9, 200, 77};
    WriteSonarLogRecord(out, SampleRecord(), samples, 3);
    const std::vector<u8> b = out.Bytes();
    ASSERT_EQ(b.size(), size_t(kSonarLogRecordBytes));
    // The size is 39 fixed bytes, a two-byte sample count and 1920 samples. The literal is here
    // because a changed constant would otherwise pass unnoticed while changing the file form.
    EXPECT_EQ(kSonarLogRecordBytes, 1961);
    EXPECT_EQ(F32At(b, 0), 2.5f);
    EXPECT_EQ(F32At(b, 4), 80.0f);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(F32At(b, 9), 11.5f);
    EXPECT_EQ(b[13], 0);
    EXPECT_EQ(F32At(b, 14), -3.0f);
    EXPECT_EQ(b[18], 1);
    EXPECT_EQ(F32At(b, 19), 22.25f);
    EXPECT_EQ(b[23], 1);
    EXPECT_EQ(F32At(b, 24), 5.2f);
    EXPECT_EQ(F32At(b, 28), 33.75f);
    EXPECT_EQ(b[32], 1);
    EXPECT_EQ(b[33], 1);
    EXPECT_EQ(b[34], 7);
    EXPECT_EQ(I32At(b, 35), -123456);
    EXPECT_EQ(U16At(b, 39), 3);
    EXPECT_EQ(b[41], 9);
    EXPECT_EQ(b[42], 200);
    EXPECT_EQ(b[43], 77);
    // Only 3 samples were given, so the other 1917 sample bytes must be written as zeros to keep
    // every record the same length.
    for (size_t i = 44; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "filler at " << i;

    tVectorWriteStream header;
    WriteSonarLogHeader(header);
    // Little-endian words: version 1, a zero word, the record size 0x07A9 (1961), then a four-byte
    // compressed sample count of 0, which marks plain columns.
    EXPECT_EQ(header.Bytes(), (std::vector<u8>{1, 0, 0, 0, 0xA9, 0x07, 0, 0, 0, 0}));
}

TEST(SonarLogFormat, ARecordReadsBackAndAShortOneChangesNothing) {
    tVectorWriteStream out;
    std::vector<u8> samples(kSonarLogColumnSamples);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = u8(i * 13);
    WriteSonarLogRecord(out, SampleRecord(), samples.data(), u16(samples.size()));
    std::vector<u8> bytes = out.Bytes();

    tVectorReadStream in(bytes);
    tSonarLogRecord r;
    ASSERT_TRUE(ReadSonarLogRecord(in, r));
    const tSonarLogRecord want = SampleRecord();
    EXPECT_EQ(r.rangeStart, want.rangeStart);
    EXPECT_EQ(r.rangeEnd, want.rangeEnd);
    for (int i = 0; i < kSonarLogSensors; ++i) {
        EXPECT_EQ(r.sensors[i].present, want.sensors[i].present);
        EXPECT_EQ(r.sensors[i].value, want.sensors[i].value);
    }
    EXPECT_EQ(r.depth, want.depth);
    EXPECT_EQ(r.depthValid, 1);
    EXPECT_EQ(r.depthFlag, 1);
    EXPECT_EQ(r.check, 7);
    EXPECT_EQ(r.checkValue, -123456);
    std::vector<u8> back(kSonarLogColumnSamples);
    u16 count = 0;
    // Goes on from where the record read stopped, at the sample count, so the two calls must run
    // in this order on the same stream.
    ASSERT_TRUE(ReadSonarLogPlainColumn(in, kSonarLogRecordBytes, r, back.data(), u16(back.size()), &count));
    EXPECT_EQ(count, kSonarLogColumnSamples);
    EXPECT_EQ(back, samples);
    // A column that fits its record exactly must leave the range end alone.
    EXPECT_EQ(r.rangeEnd, 80.0f);

    // 38 bytes is one short of the fixed part. The read must fail without having stored any field,
    // which the 99.0 set beforehand reveals.
    bytes.resize(kSonarLogFixedBytes - 1);
    tVectorReadStream cut(bytes);
    tSonarLogRecord untouched;
    untouched.depth = 99.0f;
    EXPECT_FALSE(ReadSonarLogRecord(cut, untouched));
    EXPECT_EQ(untouched.depth, 99.0f);
}

struct tHeaderCase {
    const char* label;
    std::vector<u8> head;
    i32 fileLength; // -1: the head's length
    bool ok;
    u16 version;
    u16 recordSize;
    i32 dataStart;
    i32 records;
};

TEST(SonarLogFormat, TheHeaderRule) {
    // A first word of 0 or 1 is a version and the header takes 10 bytes; 101 and 120 are
    // themselves the record size, with a 6-byte header; 2 and 100 are refused. Records are counted
    // whole: the first case has 3 * 1961 + 100 bytes after its header and gives 3, dropping the
    // tail. The smallest accepted sizes are 41 for plain columns and 43 for compressed ones.
    const tHeaderCase cases[] = {
        {"version 1", {1, 0, 5, 0, 0xA9, 0x07, 0, 0, 0, 0}, 10 + 3 * 1961 + 100, true, 1, 1961, 10, 3},
        {"version 0", {0, 0, 0, 0, 120, 0, 0, 0, 0, 0}, 10 + 120, true, 0, 120, 10, 1},
        {"first word 120 is the size", {120, 0, 4, 0, 0, 0}, 6 + 240, true, kSonarLogNoVersion, 120, 6, 2},
        {"first word 101 is the size", {101, 0, 0, 0, 0, 0}, 6 + 101, true, kSonarLogNoVersion, 101, 6, 1},
        {"version 2", {2, 0, 0, 0, 0xA9, 0x07, 0, 0, 0, 0}, 10 + 1961, false, 0, 0, 0, 0},
        {"version 100", {100, 0, 0, 0, 0xA9, 0x07, 0, 0, 0, 0}, 10 + 1961, false, 0, 0, 0, 0},
        {"record size 0", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10 + 1961, false, 0, 0, 0, 0},
        {"record size below the fixed part", {1, 0, 0, 0, 38, 0, 0, 0, 0, 0}, 10 + 1961, false, 0, 0, 0, 0},
        {"plain: room for the count", {1, 0, 0, 0, 41, 0, 0, 0, 0, 0}, 10 + 41, true, 1, 41, 10, 1},
        {"plain: no room for the count", {0, 0, 0, 0, 40, 0, 0, 0, 0, 0}, 10 + 40, false, 0, 0, 0, 0},
        {"compressed: room for the scale", {1, 0, 0, 0, 43, 0, 0, 1, 0, 0}, 10 + 43, true, 1, 43, 10, 1},
        {"compressed: no room for the scale", {1, 0, 0, 0, 42, 0, 0, 1, 0, 0}, 10 + 42, false, 0, 0, 0, 0},
        {"65536 compressed samples", {1, 0, 0, 0, 200, 0, 0, 0, 1, 0}, 10 + 200, true, 1, 200, 10, 1},
        {"65537 compressed samples", {1, 0, 0, 0, 200, 0, 1, 0, 1, 0}, 10 + 200, false, 0, 0, 0, 0},
        {"short form, too many samples", {120, 0, 0, 0, 0, 1}, 6 + 120, false, 0, 0, 0, 0},
        {"no whole record", {1, 0, 0, 0, 0xA9, 0x07, 0, 0, 0, 0}, 10 + 1960, false, 0, 0, 0, 0},
        {"header only", {1, 0, 0, 0, 0xA9, 0x07, 0, 0, 0, 0}, -1, false, 0, 0, 0, 0},
        {"cut in the header", {1, 0, 0, 0, 0xA9}, -1, false, 0, 0, 0, 0},
        {"empty", {}, -1, false, 0, 0, 0, 0},
    };
    for (const tHeaderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The stream holds just the header bytes; the record count has to come from the length
        // passed in, so no case needs real record data.
        tVectorReadStream in(c.head);
        tSonarLogHeader h;
        h.recordSize = 4242;
        const bool ok = ReadSonarLogHeader(in, c.fileLength < 0 ? i32(c.head.size()) : c.fileLength, h);
        ASSERT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_EQ(h.recordSize, 4242); // untouched
            continue;
        }
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.recordSize, c.recordSize);
        EXPECT_EQ(h.dataStart, c.dataStart);
        EXPECT_EQ(h.recordCount, c.records);
    }
}

// The range shrinks in proportion to the samples kept: 200 claimed with room for 100 turns an end
// of 64 into 64 * 100 / 200 = 32. With no room for the count itself, or a count of 0, the end
// stays as it was.
TEST(SonarLogFormat, APlainColumnIsCutToItsRecordAndTheRangeWithIt) {
    struct {
        const char* label;
        u16 recordSize;
        u16 n;
        u16 kept;
        f32 end;
    } const cases[] = {
        {"fits", 141, 50, 50, 64.0f},
        {"exactly", 141, 100, 100, 64.0f},
        {"twice too many", 141, 200, 100, 32.0f},
        {"no room at all", 41, 10, 0, 0.0f},
        {"not even the count", 40, 10, 0, 64.0f},
        {"none", 141, 0, 0, 64.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Holds only what follows the fixed part: size 141 leaves 102 bytes, two for the count and
        // 100 for samples. Size 40 leaves a single byte, hence the check before the count is
        // stored.
        std::vector<u8> record(size_t(c.recordSize) - kSonarLogFixedBytes, 0);
        if (record.size() >= 2) {
            record[0] = u8(c.n);
            record[1] = u8(c.n >> 8);
            for (size_t i = 2; i < record.size(); ++i) record[i] = u8(i);
        }
        record.push_back(0xEE); // the next record's first byte
        tVectorReadStream in(record);
        tSonarLogRecord r;
        r.rangeStart = 0.0f;
        r.rangeEnd = 64.0f;
        // Larger than any claimed count here, so the record's room, not the buffer, is what limits
        // the samples.
        std::vector<u8> samples(2000, 0x55);
        u16 count = 999;
        ASSERT_TRUE(ReadSonarLogPlainColumn(in, c.recordSize, r, samples.data(), u16(samples.size()), &count));
        EXPECT_EQ(count, c.kept);
        EXPECT_FLOAT_EQ(r.rangeEnd, c.end);
        if (c.kept > 0) {
            // Sample bytes hold their own index in the record, so 2 shows that the count was
            // stepped over.
            EXPECT_EQ(samples[0], 2);
        }
        u8 next = 0;
        in >> next;
        EXPECT_EQ(next, 0xEE) << "the stream stands at the next record";
    }
}

#ifdef FF_SLGTOOL
// What a reader makes of a whole file: the header, then every record it counts.
struct tReadBack {
    bool header = false;
    tSonarLogHeader h;
    int records = 0;
    int checked = 0;
    f32 lastEnd = 0;
    u16 lastCount = 0;
};

// Stops at the first record that fails, and counts one only after both its parts were read. The
// range end is taken after the column read, since that call may shorten it.
tReadBack ReadBack(const std::vector<u8>& file) {
    tReadBack out;
    tVectorReadStream in(file);
    out.header = ReadSonarLogHeader(in, i32(file.size()), out.h);
    if (!out.header) return out;
    std::vector<u8> samples(kSonarLogColumnSamples);
    for (i32 i = 0; i < out.h.recordCount; ++i) {
        tSonarLogRecord r;
        if (!ReadSonarLogRecord(in, r)) break;
        if (!ReadSonarLogPlainColumn(in, out.h.recordSize, r, samples.data(), u16(samples.size()), &out.lastCount))
            break;
        ++out.records;
        if (r.check) ++out.checked;
        out.lastEnd = r.rangeEnd;
    }
    return out;
}

TEST(SonarLogFormat, SlgtoolFilesReadSafely) {
    tTempFolder folder("slgtool_");
    // Five records are asked for each time. The truncated file yields 4, and in bad-count the last
    // record's end falls to 60 * 1920 / 65535, about 1.758, because 65535 samples are claimed and
    // 1920 kept.
    struct {
        const char* variant;
        bool header;
        int records;
        u16 count;
        f32 end;
    } const cases[] = {
        {"plain", true, 5, 1920, 60.0f},
        {"truncated", true, 4, 1920, 60.0f},
        {"bad-count", true, 5, 1920, 60.0f - f32(65535 - 1920) * 60.0f / 65535.0f},
        {"bad-version", false, 0, 0, 0},
        {"small-record", false, 0, 0, 0},
        {"header-only", false, 0, 0, 0},
        {"short-header", true, 5, 1920, 60.0f},
        {"checked", true, 5, 1920, 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const std::string path = folder / (std::string(c.variant) + ".slg");
        ASSERT_EQ(std::system((std::string(FF_SLGTOOL) + " write '" + path + "' 5 " + c.variant).c_str()), 0);
        std::ifstream f(path, std::ios::binary);
        const std::vector<u8> bytes{std::istreambuf_iterator<char>(f), {}};
        const tReadBack r = ReadBack(bytes);
        ASSERT_EQ(r.header, c.header);
        EXPECT_EQ(r.records, c.records);
        // Without records the last count and range end were never set from a column, so there is
        // nothing to compare.
        if (c.records == 0) continue;
        EXPECT_EQ(r.lastCount, c.count);
        EXPECT_FLOAT_EQ(r.lastEnd, c.end);
        EXPECT_EQ(r.checked, std::string(c.variant) == "checked" ? 5 : 0);
    }
    // An unknown variant must make the tool exit with an error; otherwise a misspelt name in the
    // table could go unnoticed. Its error output is discarded because the failure is expected.
    EXPECT_NE(std::system((std::string(FF_SLGTOOL) + " write '" + (folder / "x") + "' 5 nonsense 2>/dev/null").c_str()),
              0);
}
#endif

} // namespace
