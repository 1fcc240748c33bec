// slgtool dump: the header line, a line per record with its fields and the CRC-32 of its
// decoded column, and a clear error line and status 1 for a faulty file.
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/compressed_record.h"
#include "tests/support/sonar_log_streams.h"
#include "tests/support/slgtool.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace slgtool_dump_test {

#ifdef FF_SLGTOOL
namespace {

// CRC-32 of zlib, bit by bit.
u32 Crc32(const u8* p, size_t n) {
    // Starts from all ones and returns the complement, so an empty input gives 0. The polynomial
    // is in its reflected form, which is why bits leave at the low end and the shifts go right.
    u32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A newline at the end adds no empty line, and an empty text gives no lines at all. The tests rely
// on this when they compare exact line counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of a record line after "record N" as name -> value.
std::map<std::string, std::string> Fields(const std::string& line) {
    // Words are taken in pairs, so a value must not contain a blank; a name without a value is
    // dropped and a repeated name keeps its last value.
    std::map<std::string, std::string> fields;
    std::istringstream in(line);
    std::string name, value;
    in >> name >> value; // "record", its index
    fields["record"] = value;
    while (in >> name >> value) fields[name] = value;
    return fields;
}

// Gives 0 for text that is not a number. The callers compare exactly, so the dump must print
// enough digits to give back the same float.
f32 Float(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

struct tDump {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
};

// Standard error goes to a file in the test's folder, which keeps it apart from the record lines;
// the file is read once the command has ended. Each run overwrites it, so a tDump holds its own
// copy of the text.
tDump Dump(const tTempFolder& folder, const std::string& path) {
    const std::string errors = folder / "errors.txt";
    const tRun run = RunCommand(std::string(FF_SLGTOOL) + " dump " + Quoted(path) + " 2>" + Quoted(errors));
    tDump d;
    d.status = run.status;
    d.lines = Lines(run.output);
    const std::vector<u8> e = FileBytes(errors);
    d.errors.assign(e.begin(), e.end());
    return d;
}

TEST(SlgtoolDump, PlainLogShowsEveryFieldAndTheCrcOfEachColumn) {
    tTempFolder folder("slgtool_dump_");
    const std::string path = folder / "plain.slg";
    ASSERT_TRUE(SlgtoolWrite(path, "5 checked --profile slope+fish"));
    const std::vector<u8> bytes = FileBytes(path);
    const tDump d = Dump(folder, path);
    EXPECT_EQ(d.status, 0) << d.errors;
    EXPECT_EQ(d.errors, "");
    // The header line and five records, which puts record i on line i + 1.
    ASSERT_EQ(d.lines.size(), 6u);
    EXPECT_EQ(d.lines[0], "header version 1 word 0x0000 record 1961 compressed 0 start 10 records 5");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto f = Fields(d.lines[size_t(i) + 1]);
        EXPECT_EQ(f["record"], std::to_string(i));
        EXPECT_EQ(f["range"], "0..60");
        // The text before the colon is checked and cut off first, as Float would otherwise stop at
        // it and return 1.
        EXPECT_EQ(f["temp1"].substr(0, 2), "1:");
        EXPECT_EQ(Float(f["temp1"].substr(2)), 10.0f + 0.5f * std::sin(f32(i) / 100.0f));
        EXPECT_EQ(f["temp2"], "0:0");
        EXPECT_EQ(f["temp3"], "0:0");
        EXPECT_EQ(f["speed"], "1:4");
        // The slope runs from 15 to 45 ft over the records, so the divisor is 5 - 1: 15, 22.5, 30,
        // 37.5, 45.
        EXPECT_EQ(Float(f["depth"]), 15.0f + 30.0f * f32(i) / 4.0f);
        EXPECT_EQ(f["valid"], "1");
        EXPECT_EQ(f["flag"], "0");
        EXPECT_EQ(f["check"], "1");
        EXPECT_EQ(f["value"], "19970326");
        EXPECT_EQ(f["count"], "1920");
        EXPECT_EQ(f["samples"], "1920");
        // The column's bytes straight from the file: after the header, the fixed part and n.
        const u8* column = bytes.data() + kSonarLogHeaderBytes + size_t(i) * kSonarLogRecordBytes +
                           kSonarLogFixedBytes + kSonarLogCountBytes;
        // "0x", eight digits and the closing zero take 11 of the 16 bytes.
        char crc[16];
        std::snprintf(crc, sizeof crc, "0x%08x", unsigned(Crc32(column, kSonarLogColumnSamples)));
        EXPECT_EQ(f["crc"], crc);
    }
}

TEST(SlgtoolDump, CompressedLogShowsTheScaleAndTheCrcOfTheDecodedColumn) {
    tTempFolder folder("slgtool_dump_");
    const std::string path = folder / "compressed.slg";
    ASSERT_TRUE(SlgtoolWrite(path, "3 compressed-short --profile step --samples 960"));
    const std::vector<u8> bytes = FileBytes(path);
    const tDump d = Dump(folder, path);
    EXPECT_EQ(d.status, 0) << d.errors;
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[0], "header version none record 1067 compressed 1024 start 6 records 3");

    // The stream is read strictly in order: the header once, then for each record its fixed part
    // and its column. Leaving out a read would shift all that follow.
    tVectorReadStream in(bytes);
    tSonarLogHeader h;
    ASSERT_TRUE(ReadSonarLogHeader(in, i32(bytes.size()), h));
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> samples(1024);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The scale is the first thing after the fixed part. It is picked from the raw bytes by
        // offset, which leaves the stream's position alone.
        const size_t at = kSonarLogShortHeaderBytes + size_t(i) * h.recordSize + kSonarLogFixedBytes;
        // Lowest byte first. The top byte is made unsigned before its shift, since 0x80 or more
        // moved up by 24 does not fit a signed int.
        const u32 scale = u32(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | u32(bytes[at + 3]) << 24);
        tSonarLogRecord r;
        ASSERT_TRUE(ReadSonarLogRecord(in, r));
        ASSERT_TRUE(ReadCompressedColumn(in, h.recordSize, h.compressedSamples, samples.data(), *work));
        auto f = Fields(d.lines[size_t(i) + 1]);
        // 960 samples over 60 ft are 16 a foot, and 1024 / 16 = 64.
        EXPECT_EQ(f["range"], "0..64") << "960 samples over 60 feet widened to the 1024 of a block";
        // The step comes at record 3 / 2 = 1, so only record 0 has the shallow depth.
        EXPECT_EQ(Float(f["depth"]), i < 1 ? 20.0f : 40.0f);
        EXPECT_EQ(f["scale"], std::to_string(scale));
        // Asked with count(), because f["count"] would add the missing name and return an empty
        // text.
        EXPECT_EQ(f.count("count"), 0u);
        EXPECT_EQ(f["samples"], "1024");
        char crc[16];
        std::snprintf(crc, sizeof crc, "0x%08x", unsigned(Crc32(samples.data(), samples.size())));
        EXPECT_EQ(f["crc"], crc);
    }
}

TEST(SlgtoolDump, FaultyFilesEndWithAnErrorLineAndStatusOne) {
    tTempFolder folder("slgtool_dump_");
    struct {
        const char* variant;
        // The truncated file prints its header and two whole records before the cut third one,
        // hence 3. With bad counts all three records are printed and the error comes last, hence
        // 4.
        size_t lines; // header and record lines printed before the error
        const char* error;
    } const cases[] = {
        {"bad-version", 0, "not a sonar log: header version 2"},
        {"small-record", 0, "not a sonar log: record size 20 below"},
        {"no-count-room", 0, "not a sonar log: record size 40 below"},
        {"no-scale-room", 0, "not a sonar log: record size 42 below"},
        {"huge-count", 0, "not a sonar log: 65537 compressed samples"},
        {"header-only", 0, "not a sonar log: no whole record"},
        {"truncated", 3, "the last record is cut short (981 of 1961 bytes)"},
        {"bad-count", 4, "3 records claim more samples than they hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const std::string path = folder / (std::string(c.variant) + ".slg");
        ASSERT_TRUE(SlgtoolWrite(path, std::string("3 ") + c.variant));
        const tDump d = Dump(folder, path);
        EXPECT_EQ(d.status, 1);
        EXPECT_EQ(d.lines.size(), c.lines);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix;
        // the message may go on with details.
        EXPECT_EQ(d.errors.rfind("slgtool: " + path + ": " + c.error, 0), 0u) << d.errors;
        EXPECT_EQ(std::count(d.errors.begin(), d.errors.end(), '\n'), 1) << "one line: " << d.errors;
    }
    // An empty file, a file that is not there, and a folder.
    std::fclose(std::fopen((folder / "empty.slg").c_str(), "wb"));
    EXPECT_EQ(Dump(folder, folder / "empty.slg").errors, "slgtool: " + (folder / "empty.slg") +
                                                            ": not a sonar log: shorter than a header\n");
    // A folder must give the same message as a missing file, not pass for an empty log.
    for (const std::string& path : {folder / "absent.slg", folder.Path()}) {
        const tDump d = Dump(folder, path);
        EXPECT_EQ(d.status, 1);
        EXPECT_EQ(d.errors, "slgtool: cannot read " + path + "\n");
    }
    // The zero-count and overflow variants are odd but sound: their columns are empty or
    // clamped.
    for (const char* variant : {"zero-count", "overflow"}) {
        const std::string path = folder / (std::string(variant) + ".slg");
        ASSERT_TRUE(SlgtoolWrite(path, std::string("2 ") + variant));
        const tDump d = Dump(folder, path);
        EXPECT_EQ(d.status, 0) << variant << ": " << d.errors;
        // The header and both records: odd contents must not cost a line.
        EXPECT_EQ(d.lines.size(), 3u) << variant;
    }
}

} // namespace
#endif

} // namespace slgtool_dump_test
