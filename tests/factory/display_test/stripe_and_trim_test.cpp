// The display test's arithmetic: the rows of the stripe image and the contrast trim's
// steps and limits.
#include "factory/display_test/contrast_trim.h"
#include "factory/display_test/stripe_image.h"

#include <gtest/gtest.h>

namespace {

// Row k is 0xFF rotated right by k within 32 bits: for k = 1 the lowest bit wraps round to bit 31,
// giving 0x8000007F, and k = 31 equals one place to the left, 0x1FE.
TEST(StripeImage, RowsAreTheRotationsOf0xFF) {
    const struct {
        i32 k;
        u32 bits;
    } rows[] = {{0, 0x000000FFu}, {1, 0x8000007Fu}, {8, 0xFF000000u}, {31, 0x000001FEu}};
    for (const auto& r : rows) EXPECT_EQ(StripeRowBits(r.k), r.bits) << r.k;
}

TEST(StripeImage, PixelsAreDarkOnTheRowsBitsAndTheOffsetMovesTheRows) {
    // Row 0 of offset 0: columns 0..7 dark, the rest light.
    for (i32 c = 0; c < 32; ++c) EXPECT_EQ(StripePixel(0, c, 0), c < 8 ? kStripeDark : kStripeLight) << c;
    // Everywhere: dark exactly where (row + column + offset) mod 32 < 8, negative offsets too.
    for (i32 offset : {0, 1, 7, 31, 32, 45, -1, -33})
        for (i32 r = 0; r < 32; ++r)
            for (i32 c = 0; c < 32; ++c) {
                // The remainder of a negative number is negative in C++, so 32 is added and the
                // remainder taken again: offset -33 at row 0, column 0 gives -1, then 31, a light
                // pixel.
                const i32 diagonal = (((r + c + offset) % 32) + 32) % 32;
                ASSERT_EQ(StripePixel(r, c, offset), diagonal < 8 ? kStripeDark : kStripeLight)
                    << r << "," << c << " offset " << offset;
            }
}

// A press in the last direction adds 3 to the step, up to 12; a turn sets it back to 3. The limits
// of 300 and -300 are themselves out of reach. A refused press keeps the value but still updates
// the step: from 295 with step 3, the step becomes 6, 301 is refused and 295 stays.
TEST(ContrastTrim, StepsGrowOnRepeatsRestartOnATurnAndStopShortOfTheLimits) {
    const struct {
        const char* what;
        tContrastTrim before;
        i16 value;
        i16 direction;
        i16 value_after;
        u16 step_after;
    } cases[] = {
        {"first Right", {0, 0}, 0, kTrimUp, 3, 3},
        {"first Left", {0, 0}, 0, kTrimDown, -3, 3},
        {"repeat 2", {3, kTrimUp}, 3, kTrimUp, 9, 6},
        {"repeat 3", {6, kTrimUp}, 9, kTrimUp, 18, 9},
        {"repeat 4", {9, kTrimUp}, 18, kTrimUp, 30, 12},
        {"no step past 12", {12, kTrimUp}, 30, kTrimUp, 42, 12},
        {"a turn restarts at 3", {12, kTrimUp}, 30, kTrimDown, 27, 3},
        {"a turn the other way", {9, kTrimDown}, 0, kTrimUp, 3, 3},
        {"295 + 6 is refused", {3, kTrimUp}, 295, kTrimUp, 295, 6},
        {"296 + 3 stays below 300", {0, kTrimUp}, 296, kTrimUp, 299, 3},
        {"297 + 3 would reach 300", {0, kTrimUp}, 297, kTrimUp, 297, 3},
        {"-297 - 3 would reach -300", {0, kTrimDown}, -297, kTrimDown, -297, 3},
        {"-296 - 3 stays above -300", {0, kTrimDown}, -296, kTrimDown, -299, 3},
    };
    for (const auto& c : cases) {
        // TrimContrast changes the trim it is given, so each case works on a copy of its row.
        tContrastTrim trim = c.before;
        EXPECT_EQ(TrimContrast(trim, c.value, c.direction), c.value_after) << c.what;
        EXPECT_EQ(trim.step, c.step_after) << c.what;
        // The direction is recorded even when the value was refused.
        EXPECT_EQ(trim.lastDirection, c.direction) << c.what;
    }
}

} // namespace
