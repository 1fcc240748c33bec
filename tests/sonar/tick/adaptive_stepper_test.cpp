// The adaptive stepper: steps grow while the value keeps moving one way, within 100..660.
#include "sonar/tick/adaptive_stepper.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(AdaptiveStepper, StepsGrowWhileMovingTheSameWay) {
    tAdaptiveStepper s;
    EXPECT_EQ(StepAdaptive(s, 0.1f), 199);
    EXPECT_EQ(StepAdaptive(s, 0.0f), 197);
    EXPECT_EQ(StepAdaptive(s, 0.19f), 194);
    EXPECT_EQ(s.step, 3u);
    EXPECT_EQ(s.direction, tStepDirection::down);
    // A move the other way starts again at 1.
    EXPECT_EQ(StepAdaptive(s, 0.31f), 195);
    EXPECT_EQ(StepAdaptive(s, 1.0f), 197);
    EXPECT_EQ(s.direction, tStepDirection::up);
    // Within 0.2..0.3: unchanged, the step back to 1, the direction kept.
    for (f32 f : {0.2f, 0.25f, 0.3f, std::numeric_limits<f32>::quiet_NaN()}) {
        EXPECT_EQ(StepAdaptive(s, f), 197) << f;
        EXPECT_EQ(s.step, 1u);
        EXPECT_EQ(s.direction, tStepDirection::up);
    }
    EXPECT_EQ(StepAdaptive(s, 0.5f), 199);
}

TEST(AdaptiveStepper, StepRestartsAfterTwentyAndStaysWithinBounds) {
    tAdaptiveStepper s;
    s.value = 400;
    u32 expected = 400;
    for (u32 k = 1; k <= 20; ++k) {
        expected -= k;
        EXPECT_EQ(StepAdaptive(s, 0.0f), expected) << k;
    }
    EXPECT_EQ(s.step, 20u);
    EXPECT_EQ(StepAdaptive(s, 0.0f), expected - 1);
    EXPECT_EQ(s.step, 1u);

    // Never below 100.
    for (i32 i = 0; i < 100; ++i) StepAdaptive(s, 0.0f);
    EXPECT_EQ(s.value, 100u);
    EXPECT_EQ(StepAdaptive(s, 0.0f), 100);
    // Never above 660.
    for (i32 i = 0; i < 200; ++i) StepAdaptive(s, 0.9f);
    EXPECT_EQ(s.value, 660u);

    // The result is the value's low 16 bits.
    s.value = 0x12345;
    s.step = 1;
    EXPECT_EQ(StepAdaptive(s, 0.25f), 0x2345);
}

} // namespace
