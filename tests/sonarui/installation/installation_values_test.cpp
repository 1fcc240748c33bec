// The installation dialog's arithmetic: every slider value survives the trip through
// record 10 (stored as f32) and back, and the value labels.
#include "sonarui/installation/installation_values.h"

#include "lib/settings/units.h"
#include "tests/support/string_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Truncating a value stored as f32 must not lose a step: 30 cm is 0.98425 ft, which
// times 30.48 may come back a hair under 30.
TEST(InstallationValues, EverySliderValueOpensAgainAsItWasLeft) {
    for (i32 unit : {kDepthFeet, kDepthFathoms, kDepthMetres}) {
        const tSliderRange range = KeelSliderRange(unit);
        for (i32 v = range.minimum; v <= range.maximum; ++v)
            ASSERT_EQ(KeelSliderValue(KeelFeetOf(i16(v), unit), unit), v) << "depth unit " << unit;
    }
    for (i32 unit : {kTemperatureFahrenheit, kTemperatureCelsius, kTemperatureKelvin}) {
        const tSliderRange range = TemperatureSliderRange(unit);
        for (i32 v = range.minimum; v <= range.maximum; ++v)
            ASSERT_EQ(TemperatureSliderValue(TemperatureCalibrationOf(i16(v), unit), unit), v)
                << "temperature unit " << unit;
    }
}

TEST(InstallationValues, KeelLabelsInFeetAndInchesOrMetres) {
    struct {
        i16 value;
        i32 unit;
        const char* label;
    } const cases[] = {
        {-6, kDepthFeet, " -0'  6\""},  {-18, kDepthFeet, " -1'  6\""},  {0, kDepthFeet, "  0'  0\""},
        {11, kDepthFeet, "  0' 11\""},  {120, kDepthFeet, " 10'  0\""},  {-120, kDepthFeet, "-10'  0\""},
        {-12, kDepthFathoms, " -1'  0\""}, {30, kDepthMetres, "0.30 m"}, {-300, kDepthMetres, "-3.00 m"},
        {1, kDepthMetres, "0.01 m"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8Of(KeelLabel(c.value, c.unit, 0)), c.label) << c.value;
    // The language's decimal mark (German: a comma).
    EXPECT_EQ(Utf8Of(KeelLabel(30, kDepthMetres, 4)), "0,30 m");
}

} // namespace
