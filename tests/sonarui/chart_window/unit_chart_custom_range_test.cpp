// A custom range that does not start at 0 on the running unit (the seeded built-in scene
// at 0..60 ft): the chart's stored columns are drawn again at 10..20 ft and show what
// they held at those depths, as the picture at 0..60 ft showed them.
#include "tests/sonarui/unit_chart_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace unit_chart_custom_range_test {

constexpr u8 kWhite = 15;

class UnitChartCustomRange : public UnitChartTest {};

TEST_F(UnitChartCustomRange, StoredColumnsShowWhatTheyHeldAtTheNewDepths) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(20000));
    // 0..60 ft on 480 rows: 8 rows a foot, 10..20 ft on rows 80..159.
    std::vector<u8> before;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) before.push_back(unit.LcdPixel(x, y));
    ChangeRecord7([](tSonarRecord7& r) {
        r.rangeStart = 10;
        r.rangeEnd = 20;
        r.flag = 0;
    });
    ASSERT_TRUE(unit.RunFor(100));
    // 10..20 ft on 480 rows: 48 rows a foot. Rows 60..439 of the stored columns (x 0..399,
    // where the chart moved on by up to 3 columns) against the old rows at their depths.
    double agreeing = 0, clear = 0;
    for (int shift = 0; shift <= 3; ++shift) {
        int same = 0, white = 0, pixels = 0;
        for (int y = 60; y < 440; ++y)
            for (int x = shift; x < 400; ++x) {
                const bool wasWhite = before[size_t(80 + y / 6) * 480 + size_t(x)] == kWhite;
                const bool isWhite = unit.LcdPixel(x - shift, y) == kWhite;
                same += wasWhite == isWhite;
                white += wasWhite && isWhite;
                ++pixels;
            }
        if (double(same) / pixels > agreeing) agreeing = double(same) / pixels, clear = double(white) / pixels;
    }
    EXPECT_GT(agreeing, 0.9) << "water and echoes where the columns held them";
    EXPECT_GT(clear, 0.2) << "clear water, not one flat grey";
}

} // namespace unit_chart_custom_range_test
