// Logs of known bottom profiles written by slgtool, plain and compressed, replay through
// the replay object: the depths bit-equal and in order, the sensors with their ages, the
// display columns equal to the records' columns placed (plain) or within the wavelet's
// round-trip error of the plain log's (compressed), and the log starts over at its end.
#include "tests/sonar/replay/replay_fixture.h"

#include "sonar/replay/compressed_record.h"
#include "sonar/replay/wavelet_encoder.h"
#include "tests/support/temp_folder.h"

#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifdef FF_SLGTOOL
namespace replaytest {
namespace {

constexpr int kRecords = 24;

std::vector<u8> Slgtool(const std::string& variant, const std::string& profile) {
    tTempFolder folder("replay_round_trip_");
    const std::string path = folder / "log.slg";
    const std::string command = std::string(FF_SLGTOOL) + " write '" + path + "' " + std::to_string(kRecords) +
                                " " + variant + " --profile " + profile;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return {};
    }
    std::ifstream f(path, std::ios::binary);
    return std::vector<u8>{std::istreambuf_iterator<char>(f), {}};
}

// The records of a log as its readers give them, and their columns placed over 0..60 ft.
struct tExpected {
    std::vector<tSonarLogRecord> records;
    std::vector<std::vector<u8>> columns;
};

tExpected ReadLog(const std::vector<u8>& bytes) {
    tExpected out;
    tVectorReadStream in(bytes);
    tSonarLogHeader h;
    if (!ReadSonarLogHeader(in, i32(bytes.size()), h)) return out;
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> samples(h.compressedSamples ? h.compressedSamples : kSonarLogColumnSamples);
    for (i32 i = 0; i < h.recordCount; ++i) {
        tSonarLogRecord r;
        if (!ReadSonarLogRecord(in, r)) break;
        i32 count = i32(h.compressedSamples);
        u16 kept = 0;
        if (h.compressedSamples ? !ReadCompressedColumn(in, h.recordSize, h.compressedSamples, samples.data(), *work)
                                : !ReadSonarLogPlainColumn(in, h.recordSize, r, samples.data(),
                                                           u16(samples.size()), &kept))
            break;
        if (!h.compressedSamples) count = kept;
        std::vector<u8> column(kReplayDisplayRows);
        PlaceColumn(samples.data(), count, {r.rangeStart, r.rangeEnd}, {0.0f, 60.0f}, true, column.data(),
                    kReplayDisplayRows);
        out.records.push_back(r);
        out.columns.push_back(column);
    }
    return out;
}

int WorstDifference(const std::vector<u8>& plain, const u8* replayed) {
    int worst = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const int expected = plain[i] < 8 ? 0 : plain[i]; // samples below 8 decode as 0
        worst = std::max(worst, std::abs(expected - int(replayed[i])));
    }
    return worst;
}

f32 ProfileDepth(const std::string& profile, int i) {
    if (profile.starts_with("flat")) return 30.0f;
    if (profile.starts_with("step")) return i < kRecords / 2 ? 20.0f : 40.0f;
    return 15.0f + 30.0f * f32(i) / f32(kRecords - 1); // slope
}

TEST_F(ReplayTest, SlgtoolLogsOfKnownProfilesReplayAsWritten) {
    for (const std::string profile : {"flat", "slope", "step+fish"}) {
        const std::vector<u8> plainBytes = Slgtool("plain", profile);
        const tExpected plain = ReadLog(plainBytes);
        ASSERT_EQ(plain.records.size(), size_t(kRecords)) << profile;
        for (const char* variant : {"plain", "compressed"}) {
            SCOPED_TRACE(profile + " " + variant);
            const bool compressed = std::string(variant) == "compressed";
            const std::vector<u8> bytes = compressed ? Slgtool(variant, profile) : plainBytes;
            const tExpected expected = ReadLog(bytes);
            ASSERT_EQ(expected.records.size(), size_t(kRecords));
            ASSERT_TRUE(StartBytes(bytes));

            i32 ages[kSonarLogSensors] = {30, 30, 30, 30};
            for (int i = 0; i < kRecords; ++i) {
                SCOPED_TRACE(i);
                const tSonarLogRecord& r = expected.records[size_t(i)];
                const tPosted p = Next();
                ASSERT_TRUE(p.next.posted);
                EXPECT_EQ(std::bit_cast<u32>(p.depth.value), std::bit_cast<u32>(r.depth));
                EXPECT_EQ(std::bit_cast<u32>(p.depth.value), std::bit_cast<u32>(plain.records[size_t(i)].depth));
                EXPECT_NEAR(p.depth.value, ProfileDepth(profile, i), 0.01f);
                EXPECT_EQ(p.depth.valid, r.depthValid);
                for (int s = 0; s < kSonarLogSensors; ++s) {
                    ages[s] = r.sensors[s].present ? 0 : std::min(ages[s] + 1, 30);
                    EXPECT_EQ(replay->Sensors().Slot(s).age, ages[s]) << "sensor " << s;
                }
                for (int s = 0; s < kSonarTemperatureCount; ++s) {
                    const tSonarReading want = ages[s] < 30 ? tSonarReading{r.sensors[s].value, 1} : tSonarReading{};
                    EXPECT_EQ(p.temperatures.pairs[s], want) << "temperature " << s;
                }
                EXPECT_EQ(p.speed, (tSonarReading{r.sensors[kSonarLogWaterSpeed].value, 1}));
                if (compressed) {
                    EXPECT_LE(WorstDifference(plain.columns[size_t(i)], display), kWaveletRoundTripError);
                } else {
                    EXPECT_EQ(std::vector<u8>(display, display + kReplayDisplayRows), expected.columns[size_t(i)]);
                }
            }
            EXPECT_EQ(Next().depth.value, expected.records[0].depth) << "the log starts over at its end";
        }
    }
}

} // namespace
} // namespace replaytest
#endif
