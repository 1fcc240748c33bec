// The depth finder on whole recordings: the built-in scene and slgtool's flat, slope
// and step logs, each column placed onto the raw column as the replay places it. Once
// the bottom is locked the depth found stays within 2 % of the range of the recorded
// depth in at least 90 % of the columns.
#include "sonar/replay/column_placement.h"
#include "sonar/scene/scene_column.h"
#include "tests/support/slgtool.h"
#include "tests/sonar/sonar_log_reading.h"
#include "tests/support/temp_folder.h"

#include "sonar/processing/sample_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct tRecordedColumn {
    std::vector<u8> samples;
    tColumnRange range;
    f32 depth = 0;
    bool judged = true; // false where something stands on the recorded bottom
};

struct tAccuracy {
    int locked = 0; // columns from the first locked one on
    int close = 0;  // of those, within 2 % of the range
    int firstLocked = -1;
};

// Runs the recording through one processor over the range [0, end].
tAccuracy Follow(const std::vector<tRecordedColumn>& columns, f32 end) {
    auto processor = std::make_unique<tSampleProcessor>();
    std::vector<u8> raw(kProcessorSamples);
    std::vector<u8> display(kProcessorRows);
    tAccuracy a;
    for (size_t i = 0; i < columns.size(); ++i) {
        const tRecordedColumn& c = columns[i];
        PlaceColumn(c.samples.data(), i32(c.samples.size()), c.range, {0.0f, end}, true, raw.data(),
                    kProcessorSamples);
        tProcessorColumn col;
        col.display = display.data();
        col.unitsPerRow = end / kProcessorRows;
        col.bottom = end;
        col.raw = raw.data();
        col.unitsPerSample = end / kProcessorSamples;
        tProcessorContext ctx;
        ctx.simulation = true;
        tProcessorResult out;
        const bool locked = processor->ProcessColumn(col, ctx, out);
        if (locked && a.firstLocked < 0) a.firstLocked = int(i);
        if (a.firstLocked < 0 || !c.judged) continue;
        ++a.locked;
        a.close += std::fabs(out.depth - c.depth) <= 0.02f * end ? 1 : 0;
    }
    return a;
}

void ExpectAccurate(const tAccuracy& a) {
    ASSERT_GE(a.firstLocked, 0) << "never locked";
    EXPECT_LE(a.firstLocked, 20);
    EXPECT_GE(a.close * 10, a.locked * 9) << a.close << " of " << a.locked << " columns close";
}

TEST(DepthAccuracy, BuiltInScene) {
    tSceneProfile profile;
    BuildSceneProfile(&profile);
    tRandom random;
    random.Seed(7);
    std::vector<tRecordedColumn> columns;
    for (i32 counter = 0; counter < kSceneColumns; ++counter) {
        tRecordedColumn c;
        c.samples.resize(kSceneSamples);
        MakeSceneColumn(counter, profile, true, random, c.samples.data());
        c.range = {0.0f, kSceneRangeEnd};
        c.depth = f32(profile.depth[counter]) * kSceneRangeEnd / kSceneSamples;
        // The scene's wreck (columns 371..432) stands up to 7 feet above the recorded
        // bottom, and its top is the first bottom-like echo there.
        c.judged = counter < 371 || counter > 432;
        columns.push_back(std::move(c));
    }
    ExpectAccurate(Follow(columns, kSceneRangeEnd));
}

#ifdef FF_SLGTOOL
TEST(DepthAccuracy, SlgtoolFlatSlopeAndStepLogs) {
    for (const char* profile : {"flat", "slope", "step", "step+fish"}) {
        SCOPED_TRACE(profile);
        tTempFolder folder("depth_accuracy_");
        const std::string path = folder / "log.slg";
        ASSERT_TRUE(SlgtoolWrite(path, std::string("300 plain --profile ") + profile));
        const tReadLog log = ReadWholeLog(FileBytes(path));
        ASSERT_EQ(log.records.size(), 300u);
        std::vector<tRecordedColumn> columns;
        for (size_t i = 0; i < log.records.size(); ++i)
            columns.push_back({log.columns[i], {log.records[i].rangeStart, log.records[i].rangeEnd},
                               log.records[i].depth});
        ExpectAccurate(Follow(columns, 60.0f));
    }
}
#endif

} // namespace
