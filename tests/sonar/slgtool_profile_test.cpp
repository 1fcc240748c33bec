// slgtool's bottom profiles: each record's depth is the profile's bottom, the column shows
// the bottom echo there and nothing as strong between the surface clutter and the bottom,
// and fish arches are thin, rise then fall over a few columns and keep clear of both.
#include "tests/support/slgtool.h"
#include "tests/sonar/sonar_log_reading.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace slgtool_profile_test {

#ifdef FF_SLGTOOL
namespace {

constexpr f32 kRange = 60.0f;
constexpr int kBottomEcho = 220; // the bottom's first sample reaches it; nothing above does
constexpr f32 kClutterFeet = 2.0f;

tReadLog WriteAndRead(const std::string& args) {
    tTempFolder folder("slgtool_profile_");
    const std::string path = folder / "log.slg";
    EXPECT_TRUE(SlgtoolWrite(path, args)) << args;
    return ReadWholeLog(FileBytes(path));
}

int BottomSample(f32 depth, size_t samples) { return int(std::floor(depth * f32(samples) / kRange)); }

// The first sample at or past the clutter as strong as the bottom echo, or -1.
int FirstStrongSample(const std::vector<u8>& column) {
    for (int s = BottomSample(kClutterFeet, column.size()); s < int(column.size()); ++s) {
        if (column[size_t(s)] >= kBottomEcho) return s;
    }
    return -1;
}

TEST(SlgtoolProfile, DepthsFollowTheProfileAndTheColumnShowsTheBottomThere) {
    constexpr int n = 40;
    struct {
        const char* profile;
        int samples;
        std::function<f32(int)> depth;
    } const cases[] = {
        {"flat", 1920, [](int) { return 30.0f; }},
        {"slope", 1920, [](int i) { return 15.0f + 30.0f * f32(i) / f32(n - 1); }},
        {"step", 1920, [](int i) { return i < n / 2 ? 20.0f : 40.0f; }},
        {"wave", 1920, [](int i) { return 30.0f + 10.0f * std::sin(f32(i) / 40.0f); }},
        {"step+fish", 960, [](int i) { return i < n / 2 ? 20.0f : 40.0f; }},
        {"slope+fish", 500, [](int i) { return 15.0f + 30.0f * f32(i) / f32(n - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        const tReadLog log = WriteAndRead(std::to_string(n) + " plain --profile " + c.profile + " --samples " +
                                           std::to_string(c.samples));
        ASSERT_EQ(log.records.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const tSonarLogRecord& r = log.records[size_t(i)];
            EXPECT_FLOAT_EQ(r.depth, c.depth(i));
            EXPECT_EQ(r.depthValid, 1);
            EXPECT_EQ(r.rangeStart, 0.0f);
            EXPECT_EQ(r.rangeEnd, kRange);
            ASSERT_EQ(log.columns[size_t(i)].size(), size_t(c.samples));
            EXPECT_EQ(FirstStrongSample(log.columns[size_t(i)]), BottomSample(r.depth, size_t(c.samples)));
        }
    }
    // The first and last records of the slope and the two sides of the step exactly.
    const tReadLog slope = WriteAndRead("9 plain --profile slope");
    ASSERT_EQ(slope.records.size(), 9u);
    EXPECT_EQ(slope.records.front().depth, 15.0f);
    EXPECT_EQ(slope.records.back().depth, 45.0f);
    const tReadLog step = WriteAndRead("9 plain --profile step");
    ASSERT_EQ(step.records.size(), 9u);
    EXPECT_EQ(step.records[3].depth, 20.0f);
    EXPECT_EQ(step.records[4].depth, 40.0f);
}

// Runs of fish echo (samples of `level` or more between the clutter and the bottom) in
// one column: {top, thickness}.
std::vector<std::pair<int, int>> EchoRuns(const std::vector<u8>& column, f32 depth, int level) {
    std::vector<std::pair<int, int>> runs;
    const int bottom = BottomSample(depth, column.size());
    for (int s = BottomSample(kClutterFeet, column.size()); s < bottom; ++s) {
        if (column[size_t(s)] < level) continue;
        int end = s;
        while (end < bottom && column[size_t(end)] >= level) ++end;
        runs.push_back({s, end - s});
        s = end;
    }
    return runs;
}

TEST(SlgtoolProfile, FishArchesAreThinRiseThenFallAndKeepClear) {
    for (const char* args : {"300 plain --profile step+fish --samples 960", "300 plain --profile rolling+fish",
                             "300 plain --profile flat"}) {
        SCOPED_TRACE(args);
        const bool fish = std::string(args).find("+fish") != std::string::npos;
        const tReadLog log = WriteAndRead(args);
        ASSERT_EQ(log.records.size(), 300u);
        // Consecutive columns with an echo make one arch: the tops of its columns.
        std::vector<std::vector<int>> arches;
        bool inArch = false;
        for (size_t i = 0; i < log.columns.size(); ++i) {
            const auto runs = EchoRuns(log.columns[i], log.records[i].depth, 40);
            ASSERT_LE(runs.size(), 1u) << "one fish at a time, in column " << i;
            if (runs.empty()) {
                inArch = false;
                continue;
            }
            const auto [top, thickness] = runs[0];
            EXPECT_GE(thickness, 3) << "column " << i;
            EXPECT_LE(thickness, 6) << "column " << i;
            const int bottom = BottomSample(log.records[i].depth, log.columns[i].size());
            EXPECT_LE(top + thickness, bottom - 4) << "clear of the bottom, column " << i;
            EXPECT_GE(top, BottomSample(kClutterFeet, log.columns[i].size()) + 4) << "clear of the clutter";
            if (!inArch) arches.emplace_back();
            arches.back().push_back(top);
            inArch = true;
        }
        if (!fish) {
            EXPECT_TRUE(arches.empty());
            continue;
        }
        EXPECT_GE(arches.size(), 8u);
        for (const auto& tops : arches) {
            EXPECT_GE(tops.size(), 6u);
            EXPECT_LE(tops.size(), 14u);
            // Rising (the top coming up) to the middle, falling after.
            const size_t middle = size_t(std::min_element(tops.begin(), tops.end()) - tops.begin());
            for (size_t j = 1; j < tops.size(); ++j) {
                if (j <= middle) EXPECT_LE(tops[j], tops[j - 1]);
                else EXPECT_GE(tops[j], tops[j - 1]);
            }
            EXPECT_GT(tops.front(), tops[middle]);
            EXPECT_GT(tops.back(), tops[middle]);
        }
    }
}

TEST(SlgtoolProfile, UnknownProfilesAndSampleCountsAreRefused) {
    tTempFolder folder("slgtool_profile_");
    for (const char* args : {"3 plain --profile hills", "3 plain --profile +fish", "3 plain --profile",
                             "3 plain --samples 0", "3 plain --samples 1921", "3 plain --samples x", "3 --fish"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunCommand(std::string(FF_SLGTOOL) + " write " + Quoted(folder / "x.slg") + " " + args +
                             " 2>/dev/null")
                      .status,
                  2);
    }
}

} // namespace
#endif

} // namespace slgtool_profile_test
