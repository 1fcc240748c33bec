// slgtool's files in every header form, plain and compressed, read back as the replay
// reads them: header, fixed part, column, placement onto the 1920-sample display column.
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/column_placement.h"
#include "sonar/replay/compressed_record.h"
#include "sonar/replay/wavelet_encoder.h"
#include "tests/services/sonar_log_streams.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifdef FF_SLGTOOL
namespace {

// Has slgtool write a log, reads it back through the replay's own functions and checks what comes
// out. Replay runs the tool, reads the header, then takes each record's fixed part and column in
// stream order and places the column onto 0..60 feet. Because every form ends on that same display
// column, the plain log can serve as the reference for the others. A stop on the way leaves a
// tReplayed without a header or with fewer records, so the tests check both before they index.
struct tReplayed {
    bool header = false;
    tSonarLogHeader h;
    std::vector<tSonarLogRecord> records;
    std::vector<std::vector<u8>> columns; // as placed onto 0..60 feet, 1920 samples
};

tReplayed Replay(const std::string& variant, int n) {
    tTempFolder folder("slgtool_replay_");
    const std::string path = folder / "log.slg";
    tReplayed out;
    const std::string command = std::string(FF_SLGTOOL) + " write '" + path + "' " + std::to_string(n) + " " + variant;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        // The result still has header false, so a caller that needs the log stops at its own
        // check. Callers that expect a refusal fail all the same, through the failure recorded
        // here.
        return out;
    }
    std::ifstream f(path, std::ios::binary);
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(f), {}};
    tVectorReadStream in(bytes);
    out.header = ReadSonarLogHeader(in, i32(bytes.size()), out.h);
    if (!out.header) return out;
    auto work = std::make_unique<tWaveletWork>();
    // Room for one column: a compressed record always decodes to a whole block, a plain one holds
    // at most a full display column. The buffer is reused, so count tells how much of it belongs
    // to the current record.
    std::vector<u8> samples(out.h.compressedSamples ? out.h.compressedSamples : kSonarLogColumnSamples);
    for (i32 i = 0; i < out.h.recordCount; ++i) {
        tSonarLogRecord r;
        if (!ReadSonarLogRecord(in, r)) break;
        i32 count = 0;
        if (out.h.compressedSamples) {
            if (!ReadCompressedColumn(in, out.h.recordSize, out.h.compressedSamples, samples.data(), *work)) break;
            count = i32(out.h.compressedSamples);
        } else {
            u16 kept = 0;
            if (!ReadSonarLogPlainColumn(in, out.h.recordSize, r, samples.data(), u16(samples.size()), &kept)) break;
            count = kept;
        }
        std::vector<u8> column(kSonarLogColumnSamples);
        // Placed by depth, not by index: 2048 samples over 64 feet are 32 a foot, just like 1920
        // over 60, and what lies past 60 feet drops out.
        PlaceColumn(samples.data(), count, {r.rangeStart, r.rangeEnd}, {0.0f, 60.0f}, true, column.data(),
                    i32(column.size()));
        out.records.push_back(r);
        out.columns.push_back(column);
    }
    return out;
}

// The largest difference at any sample. The first column is the plain one, and its length sets the
// loop, so the second must be at least as long.
int WorstDifference(const std::vector<u8>& a, const std::vector<u8>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Samples below 8 decode as 0.
        const int expected = a[i] < 8 ? 0 : a[i];
        worst = std::max(worst, std::abs(expected - int(b[i])));
    }
    return worst;
}

TEST(SlgtoolReplay, EveryHeaderFormReplaysTheSameColumns) {
    const tReplayed plain = Replay("plain", 4);
    ASSERT_TRUE(plain.header);
    ASSERT_EQ(plain.records.size(), 4u);
    struct {
        const char* variant;
        u16 version;
        u32 compressed;
    } const cases[] = {
        {"version0", 0, 0},
        {"short-header", kSonarLogNoVersion, 0},
        {"compressed", 1, 2048},
        {"compressed-v0", 0, 2048},
        {"compressed-short", kSonarLogNoVersion, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const tReplayed got = Replay(c.variant, 4);
        ASSERT_TRUE(got.header);
        EXPECT_EQ(got.h.version, c.version);
        EXPECT_EQ(got.h.compressedSamples, c.compressed);
        ASSERT_EQ(got.records.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(got.records[i].depth, plain.records[i].depth) << "bit-equal depths, in order";
            // Compression loses detail, so these columns may differ by the codec's stated error;
            // the uncompressed forms must match byte for byte.
            if (c.compressed) {
                EXPECT_EQ(got.records[i].rangeEnd, 64.0f) << "2048 samples over 64 feet";
                EXPECT_LE(WorstDifference(plain.columns[i], got.columns[i]), kWaveletRoundTripError);
            } else {
                EXPECT_EQ(got.columns[i], plain.columns[i]);
            }
        }
    }
}

TEST(SlgtoolReplay, SpoiledFilesAreRefusedOrReadSafely) {
    for (const char* variant : {"no-count-room", "no-scale-room", "huge-count", "bad-version", "header-only"}) {
        SCOPED_TRACE(variant);
        EXPECT_FALSE(Replay(variant, 3).header);
    }
    // n = 0 in every record: nothing to place.
    const tReplayed zero = Replay("zero-count", 3);
    ASSERT_EQ(zero.records.size(), 3u);
    // A count of zero still yields a full-length column, filled with zeros.
    for (const auto& column : zero.columns) EXPECT_EQ(column, std::vector<u8>(kSonarLogColumnSamples, 0));
    // Codes of -64 and +63 times a scale of 0xFFFFFFFF: clamped, not overflowed.
    const tReplayed overflow = Replay("overflow", 2);
    ASSERT_EQ(overflow.records.size(), 2u);
}

} // namespace
#endif
