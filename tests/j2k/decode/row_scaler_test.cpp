/*
 * Pushes small images row by row through the scaler and compares the rows it emits, for plain
 * copying, block averaging and enlargement. One helper runs the whole sequence for every test:
 * create, set the callback and its context, push all input rows, release. It also checks that
 * output rows arrive numbered from 0 without a gap.
 */
#include "j2k/decode/row_scaler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

void* Allocate(void*, u64 size) {
    return std::malloc(size);
}

void Release(void*, void* block) {
    std::free(block);
}

// Runs `input` (height rows of width) through a scaler and returns what it emitted.
std::vector<std::vector<i32>> Scale(const std::vector<std::vector<i32>>& input, u32 factor,
                                    u32 enlargement, u32 outWidth, u32 outHeight) {
    J2kCsAllocator memory{Allocate, Release, nullptr};
    J2kRowScaler scaler;
    EXPECT_EQ(J2kRowScalerCreate(&scaler, memory, static_cast<u32>(input[0].size()),
                                 static_cast<u32>(input.size()), factor, enlargement, outWidth,
                                 outHeight),
              0);
    struct Out {
        std::vector<std::vector<i32>> rows;
        u32 width;
        u32 expectedRow = 0;
        bool inOrder = true;
    } out{{}, outWidth};
    scaler.emit = [](void* context, const i32* row, u32 y) -> i32 {
        auto* o = static_cast<Out*>(context);
        // Once a row comes out of order the flag stays false, as the short-circuit then skips both
        // the comparison and the counter.
        o->inOrder = o->inOrder && y == o->expectedRow++;
        // The callback is told the row number but not the width, so the width travels in the
        // context.
        o->rows.emplace_back(row, row + o->width);
        return 0;
    };
    scaler.context = &out;
    // No call marks the end of the input; the scaler was given the height when it was created.
    for (const std::vector<i32>& row : input)
        EXPECT_EQ(J2kRowScalerPush(&scaler, row.data()), 0);
    J2kRowScalerRelease(&scaler, memory);
    EXPECT_TRUE(out.inOrder);
    return out.rows;
}

TEST(RowScaler, PassesRowsThroughAtScaleOne) {
    std::vector<std::vector<i32>> input{{1, -2, 3}, {4, 5, -6}};
    EXPECT_EQ(Scale(input, 1, 1, 3, 2), input);
}

TEST(RowScaler, AveragesBlocksWithARunningMeanAndTheLastGroupShort) {
    // Groups of two columns (the last of one); rows 0-1 one block, row 2 the last.
    std::vector<std::vector<i32>> input{{1, 2, 10, 13, 7}, {4, 4, 0, 0, 8}, {-3, -4, 5, 5, 9}};
    auto out = Scale(input, 2, 1, 3, 2);
    ASSERT_EQ(out.size(), 2u);
    // Row means (truncating): {1, 11, 7} then {4, 0, 8}; folded: (1 * 1 + 4) / 2 = 2, 5, 7.
    EXPECT_EQ(out[0], (std::vector<i32>{2, 5, 7}));
    // (-3 + -4) / 2 = -3 (truncating toward zero), 5, 9.
    EXPECT_EQ(out[1], (std::vector<i32>{-3, 5, 9}));
}

TEST(RowScaler, LastBlockTakesTheRowsThatRemain) {
    std::vector<std::vector<i32>> input{{8}, {8}, {2}, {4}, {6}};
    // The output height of 1 leaves no second block for the fifth row, so it joins the first
    // although the factor is 4.
    auto out = Scale(input, 4, 1, 1, 1);
    ASSERT_EQ(out.size(), 1u);
    // Running mean: 8, 8, (8*2+2)/3 = 6, (6*3+4)/4 = 5, (5*4+6)/5 = 5.
    EXPECT_EQ(out[0], (std::vector<i32>{5}));
}

TEST(RowScaler, EnlargesBetweenRowsAndSamplesRepeatingTheEdges) {
    std::vector<std::vector<i32>> input{{0, 8}, {4, -4}};
    auto out = Scale(input, 1, 2, 4, 4);
    ASSERT_EQ(out.size(), 4u);
    // Odd samples lie halfway between neighbours, (0 + 8) / 2 = 4; the last has no right neighbour
    // and repeats 8.
    EXPECT_EQ(out[0], (std::vector<i32>{0, 4, 8, 8}));
    // Halfway between the rows: {2, 2}, then across.
    EXPECT_EQ(out[1], (std::vector<i32>{2, 2, 2, 2}));
    EXPECT_EQ(out[2], (std::vector<i32>{4, 0, -4, -4}));
    // No input row follows the second one, so it is repeated instead of blended.
    EXPECT_EQ(out[3], (std::vector<i32>{4, 0, -4, -4}));
}

} // namespace
