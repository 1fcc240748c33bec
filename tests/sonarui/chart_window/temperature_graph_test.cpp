// The temperature graph's scale and its smoothed line; nothing without temperatures.
#include "lib/settings/units.h"
#include "sonarui/chart_window/temperature_graph.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct tSegment {
    i32 x0, y0, x1, y1;
};

std::vector<tSegment> Segments(const std::vector<f32>& t, i32 unit, const tTemperatureScale& scale, i32 width) {
    std::vector<tSegment> out;
    ForEachTemperatureSegment(t.data(), i32(t.size()), unit, scale, 0, width,
                              [&](i32 x0, i32 y0, i32 x1, i32 y1) { out.push_back({x0, y0, x1, y1}); });
    return out;
}

TEST(SonarTemperatureGraph, ScaleInEachUnit) {
    // The scene's water: 9.9 .. 10.1 degrees Celsius.
    const std::vector<f32> t = {10.1f, kNoTemperature, 9.9f, 10.0f};
    struct {
        i32 unit;
        f64 lo;
        i32 span;
    } cases[] = {{kTemperatureCelsius, 9, 2}, {kTemperatureFahrenheit, 49, 2}, {kTemperatureKelvin, 283, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        tTemperatureScale scale;
        ASSERT_TRUE(TemperatureScaleOf(t.data(), i32(t.size()), c.unit, &scale));
        EXPECT_EQ(scale.lo, c.lo);
        EXPECT_EQ(scale.span, c.span);
    }
    // A wide spread takes the next span; beyond 100 it stays 100.
    const std::vector<f32> wide = {0.5f, 30.0f};
    tTemperatureScale scale;
    ASSERT_TRUE(TemperatureScaleOf(wide.data(), 2, kTemperatureCelsius, &scale));
    EXPECT_EQ(scale.span, 50);
    const std::vector<f32> huge = {-100.0f, 300.0f};
    ASSERT_TRUE(TemperatureScaleOf(huge.data(), 2, kTemperatureCelsius, &scale));
    EXPECT_EQ(scale.span, 100);
}

TEST(SonarTemperatureGraph, NothingWithoutTemperatures) {
    const std::vector<f32> none(960, kNoTemperature);
    tTemperatureScale scale;
    EXPECT_FALSE(TemperatureScaleOf(none.data(), i32(none.size()), kTemperatureFahrenheit, &scale));
    EXPECT_FALSE(TemperatureScaleOf(none.data(), 0, kTemperatureCelsius, &scale));
    const std::vector<f32> broken = {std::nanf(""), kNoTemperature};
    EXPECT_FALSE(TemperatureScaleOf(broken.data(), 2, kTemperatureCelsius, &scale));
}

TEST(SonarTemperatureGraph, SmoothedLineFromTheNewestColumnLeftwards) {
    // A step from 10 to 11 degrees, 11 in the 20 newest columns; scale 10 .. 12.
    std::vector<f32> t(100, 10.0f);
    for (i32 i = 0; i < 20; ++i) t[size_t(i)] = 11.0f;
    const tTemperatureScale scale{10, 2};
    const auto segments = Segments(t, kTemperatureCelsius, scale, 50);
    ASSERT_EQ(segments.size(), 48u);  // points at columns 50 .. 2
    EXPECT_EQ(segments.front().x0, 49);
    EXPECT_EQ(segments.front().y0, 70);  // 11 degrees: half the scale up from row 120
    EXPECT_EQ(segments.back().x1, 1);
    EXPECT_EQ(segments.back().y1, 120);  // 10 degrees
    // The step is smoothed over 7 columns: some point lies between.
    bool between = false;
    for (const tSegment& s : segments) between = between || (s.y1 > 70 && s.y1 < 120);
    EXPECT_TRUE(between);
    // Columns without a temperature are skipped.
    std::vector<f32> gaps(100, kNoTemperature);
    gaps[0] = gaps[10] = gaps[20] = 10.0f;
    EXPECT_EQ(Segments(gaps, kTemperatureCelsius, scale, 50).size(), 2u);
}

} // namespace
