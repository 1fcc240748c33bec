/*
 * Checks the row functions that turn decoded samples into output samples, using small rows with
 * results worked out by hand. Conversion is run through both the 16-bit and the 32-bit input
 * variant, which must agree. The other functions cover byte packing, reduction by averaging and
 * enlargement by interpolation.
 */
#include "j2k/colour/output_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(J2kOutputConvert, LevelShiftFractionClipAndOneBitScaling) {
    struct Case {
        J2kSampleFormat format;
        i32 in;
        i32 out;
    };
    const Case cases[] = {
        {{8, false, 0, false}, 0, 128},    {{8, false, 0, false}, -129, 0},
        {{8, false, 0, false}, 200, 255},  {{8, true, 0, false}, -200, -128},
        {{8, false, 1, false}, 3, 130},    // (3 + 256 + 1) >> 1
        {{8, false, 1, false}, -3, 127},   // half rounds up
        {{12, false, -3, false}, 5, 2088}, // 5 << 3, then + 2048
        {{1, false, 0, true}, 0, 255},     {{1, false, 0, false}, 0, 1},
        {{1, false, 0, true}, -1, 0},      {{16, true, 0, false}, 40000, 32767},
    };
    for (const Case& c : cases) {
        i32 got = 0;
        // 40000 does not fit 16 bits and would change value in the cast, so that case runs through
        // the 32-bit variant only.
        if (c.in >= -32768 && c.in <= 32767) {
            const i16 narrow = i16(c.in);
            J2kConvertRow16(&narrow, &got, 1, c.format);
            EXPECT_EQ(got, c.out) << c.in;
        }
        J2kConvertRow32(&c.in, &got, 1, c.format);
        EXPECT_EQ(got, c.out) << c.in;
    }
}

TEST(J2kOutputConvert, PackingAveragingAndEnlargement) {
    const i32 values[] = {0x0102, -2};
    u8 big[4], little[4];
    J2kPackRow(values, big, 2, 2, true);
    J2kPackRow(values, little, 2, 2, false);
    EXPECT_EQ(std::vector<u8>(big, big + 4), (std::vector<u8>{1, 2, 0xFF, 0xFE}));
    EXPECT_EQ(std::vector<u8>(little, little + 4), (std::vector<u8>{2, 1, 0xFE, 0xFF}));
    EXPECT_EQ(J2kSampleBytes(8), 1u);
    EXPECT_EQ(J2kSampleBytes(9), 2u);
    EXPECT_EQ(J2kSampleBytes(17), 4u);

    const i32 row[] = {1, 2, 4, 7, 9};
    i32 averaged[3];
    // The odd last column is divided by the one sample it has, so 9 stays 9; the full pairs
    // truncate, 3 / 2 to 1 and 11 / 2 to 5.
    J2kAverageColumns(row, averaged, 5, 2);
    EXPECT_EQ(std::vector<i32>(averaged, averaged + 3), (std::vector<i32>{1, 5, 9}));
    i32 mean[] = {10, 3};
    const i32 next[] = {13, 4};
    // The last argument is the number of rows already in the mean.
    J2kFoldRow(mean, next, 2, 1);
    EXPECT_EQ(mean[0], 11); // (10 * 1 + 13) / 2
    EXPECT_EQ(mean[1], 3);

    const i32 source[] = {0, 8, 4};
    i32 wide[12];
    // Steps run towards the next sample, +2 from 0 to 8 and -1 from 8 to 4; the last sample has no
    // successor and repeats.
    J2kEnlargeRow(source, wide, 3, 4);
    EXPECT_EQ(std::vector<i32>(wide, wide + 12),
              (std::vector<i32>{0, 2, 4, 6, 8, 7, 6, 5, 4, 4, 4, 4}));
    i32 between[3];
    // The second row is the start of the enlarged one, {0, 2, 4}, so halfway between 8 and 2 lies
    // 5.
    J2kInterpolateRows(source, wide, between, 3, 1, 2);
    EXPECT_EQ(std::vector<i32>(between, between + 3), (std::vector<i32>{0, 5, 4}));
}

} // namespace
