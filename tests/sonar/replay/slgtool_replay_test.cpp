// slgtool's files in every header form, plain and compressed, read back as the replay
// reads them: header, fixed part, column, placement onto the 1920-sample display column.
#include "sonar/replay/wavelet_encoder.h"
#include "tests/support/slgtool.h"
#include "tests/sonar/sonar_log_reading.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef FF_SLGTOOL
namespace {

// The log slgtool writes, its columns placed onto 0..60 feet, 1920 samples.
tReadLog Replay(const std::string& variant, int n) {
    tTempFolder folder("slgtool_replay_");
    const std::string path = folder / "log.slg";
    if (!SlgtoolWrite(path, std::to_string(n) + " " + variant)) {
        ADD_FAILURE() << variant;
        return {};
    }
    tReadLog log = ReadWholeLog(FileBytes(path));
    for (size_t i = 0; i < log.records.size(); ++i)
        log.columns[i] = PlacedColumn(log.columns[i], log.records[i], 60.0f, kSonarLogColumnSamples);
    return log;
}

TEST(SlgtoolReplay, EveryHeaderFormReplaysTheSameColumns) {
    const tReadLog plain = Replay("plain", 4);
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
        const tReadLog got = Replay(c.variant, 4);
        ASSERT_TRUE(got.header);
        EXPECT_EQ(got.h.version, c.version);
        EXPECT_EQ(got.h.compressedSamples, c.compressed);
        ASSERT_EQ(got.records.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(got.records[i].depth, plain.records[i].depth) << "bit-equal depths, in order";
            if (c.compressed) {
                EXPECT_EQ(got.records[i].rangeEnd, 64.0f) << "2048 samples over 64 feet";
                EXPECT_LE(WorstWaveletDifference(plain.columns[i], got.columns[i].data()), kWaveletRoundTripError);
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
    const tReadLog zero = Replay("zero-count", 3);
    ASSERT_EQ(zero.records.size(), 3u);
    for (const auto& column : zero.columns) EXPECT_EQ(column, std::vector<u8>(kSonarLogColumnSamples, 0));
    // Codes of -64 and +63 times a scale of 0xFFFFFFFF: clamped, not overflowed.
    const tReadLog overflow = Replay("overflow", 2);
    ASSERT_EQ(overflow.records.size(), 2u);
}

} // namespace
#endif
