// Logs of known bottom profiles written by slgtool, plain and compressed, replay through
// the replay object: the depths bit-equal and in order, the sensors with their ages, the
// display columns equal to the records' columns placed (plain) or within the wavelet's
// round-trip error of the plain log's (compressed), and the log starts over at its end.
#include "tests/sonar/replay/replay_fixture.h"

#include "sonar/replay/wavelet_encoder.h"
#include "tests/support/slgtool.h"
#include "tests/sonar/sonar_log_reading.h"
#include "tests/support/temp_folder.h"

#include <bit>
#include <string>

#ifdef FF_SLGTOOL
namespace replaytest {
namespace {

constexpr int kRecords = 24;

std::vector<u8> Slgtool(const std::string& variant, const std::string& profile) {
    tTempFolder folder("replay_round_trip_");
    const std::string path = folder / "log.slg";
    const std::string args = std::to_string(kRecords) + " " + variant + " --profile " + profile;
    if (!SlgtoolWrite(path, args)) {
        ADD_FAILURE() << args;
        return {};
    }
    return FileBytes(path);
}

// The records of a log as its readers give them, and their columns placed over 0..60 ft.
tReadLog ReadLog(const std::vector<u8>& bytes) {
    tReadLog log = ReadWholeLog(bytes);
    for (size_t i = 0; i < log.records.size(); ++i)
        log.columns[i] = PlacedColumn(log.columns[i], log.records[i], 60.0f, kReplayDisplayRows);
    return log;
}

f32 ProfileDepth(const std::string& profile, int i) {
    if (profile.starts_with("flat")) return 30.0f;
    if (profile.starts_with("step")) return i < kRecords / 2 ? 20.0f : 40.0f;
    return 15.0f + 30.0f * f32(i) / f32(kRecords - 1); // slope
}

TEST_F(ReplayTest, SlgtoolLogsOfKnownProfilesReplayAsWritten) {
    for (const std::string profile : {"flat", "slope", "step+fish"}) {
        const std::vector<u8> plainBytes = Slgtool("plain", profile);
        const tReadLog plain = ReadLog(plainBytes);
        ASSERT_EQ(plain.records.size(), size_t(kRecords)) << profile;
        for (const char* variant : {"plain", "compressed"}) {
            SCOPED_TRACE(profile + " " + variant);
            const bool compressed = std::string(variant) == "compressed";
            const std::vector<u8> bytes = compressed ? Slgtool(variant, profile) : plainBytes;
            const tReadLog expected = ReadLog(bytes);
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
                    EXPECT_LE(WorstWaveletDifference(plain.columns[size_t(i)], display), kWaveletRoundTripError);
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
