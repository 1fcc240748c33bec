// Row smoothing: minimum over the last N rows on shallow ranges, running average on deep
// ones, N cut to the 8 rows kept.
#include "sonar/scene/row_smoothing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<tRowSmoothing> Fresh() {
    auto state = std::make_unique<tRowSmoothing>();
    ResetRowSmoothing(state.get());
    return state;
}

u8 Smooth(tRowSmoothing* state, u8 value, i32 n, f32 rangeEnd) {
    u8 row[4] = {value, value, value, value};
    SmoothRow(state, row, 4, n, rangeEnd);
    return row[0];
}

} // namespace

TEST(RowSmoothing, ShallowRangeKeepsTheMinimumOfTheLastNRows) {
    auto state = Fresh();
    // An empty history does not darken the first rows.
    EXPECT_EQ(Smooth(state.get(), 200, 3, 100.0f), 200);
    EXPECT_EQ(Smooth(state.get(), 50, 3, 100.0f), 50);
    EXPECT_EQ(Smooth(state.get(), 180, 3, 100.0f), 50);
    EXPECT_EQ(Smooth(state.get(), 190, 3, 100.0f), 50);
    EXPECT_EQ(Smooth(state.get(), 170, 3, 100.0f), 170); // the 50 is now 3 rows back
    EXPECT_EQ(Smooth(state.get(), 60, 1, 100.0f), 60);   // N = 1 leaves the row alone
}

TEST(RowSmoothing, NAboveTheHistoryIsCutToItsEightRows) {
    struct {
        i32 n;
        u8 expected; // after rows 10, then 9 × 100
    } const cases[] = {{8, 100}, {9, 100}, {65535, 100}, {0, 100}, {-3, 100}};
    for (const auto& c : cases) {
        auto state = Fresh();
        Smooth(state.get(), 10, c.n, 100.0f);
        u8 last = 0;
        for (int i = 0; i < 8; ++i) last = Smooth(state.get(), 100, c.n, 100.0f);
        EXPECT_EQ(last, c.expected) << "n " << c.n;
    }
    // Within the ring the 10 is still seen 7 rows later.
    auto state = Fresh();
    Smooth(state.get(), 10, 8, 100.0f);
    u8 last = 0;
    for (int i = 0; i < 7; ++i) last = Smooth(state.get(), 100, 8, 100.0f);
    EXPECT_EQ(last, 10);
}

TEST(RowSmoothing, DeepRangeCutsNToOneToEight) {
    struct {
        i32 n;
        u8 expected; // 200 after an empty history
    } const cases[] = {{9, 25}, {65535, 25}, {0, 200}, {-1, 200}};
    for (const auto& c : cases) {
        auto state = Fresh();
        EXPECT_EQ(Smooth(state.get(), 200, c.n, 300.0f), c.expected) << "n " << c.n;
    }
}

TEST(RowSmoothing, DeepRangeAveragesWithThePreviousOutput) {
    auto state = Fresh();
    EXPECT_EQ(Smooth(state.get(), 200, 4, 200.0f), 50);  // (3 × 0 + 200) / 4
    EXPECT_EQ(Smooth(state.get(), 200, 4, 250.0f), 87);  // (3 × 50 + 200) / 4
    EXPECT_EQ(Smooth(state.get(), 0, 4, 199.9f), 0);     // shallow: minimum, no averaging
    EXPECT_EQ(Smooth(state.get(), 255, 1, 300.0f), 255); // N = 1: the new row as it is
}

TEST(RowSmoothing, ChannelsKeepTheirOwnHistory) {
    auto a = Fresh();
    auto b = Fresh();
    Smooth(a.get(), 5, 4, 100.0f);
    EXPECT_EQ(Smooth(b.get(), 120, 4, 100.0f), 120);
    EXPECT_EQ(Smooth(a.get(), 120, 4, 100.0f), 5);
}
