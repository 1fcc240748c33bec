// Tile geometry, working memory and the output scale.
#include "tests/j2k/codestream/cs_fixture.h"

#include "j2k/codestream/output_scale.h"
#include "j2k/codestream/tile_geometry.h"

#include <gtest/gtest.h>

namespace tile_structure_test {

using namespace cs_test;
// The API tests' stream builder has a Bytes of its own.
using cs_test::Bytes;

namespace {

TEST(J2kTileGeometry, ResolutionsPrecinctsAndCodeBlocks) {
    // A tile-component [3, 20) x [5, 9): level 2 of 2 is itself, level 0 is ceil(/4).
    J2kBounds tc{3, 5, 20, 9};
    // Every edge is divided by 4 and rounded up: 3 gives 1, 20 gives 5, 5 gives 2 and 9 gives 3,
    // so level 0 is [1, 5) x [2, 3).
    J2kBounds r0 = J2kResolutionBounds(tc, 2, 0);
    EXPECT_EQ(r0.x0, 1u);
    EXPECT_EQ(r0.x1, 5u);
    EXPECT_EQ(r0.y0, 2u);
    EXPECT_EQ(r0.y1, 3u);
    J2kBounds r2 = J2kResolutionBounds(tc, 2, 2);
    EXPECT_EQ(r2.x0, 3u);
    EXPECT_EQ(r2.x1, 20u);
    u32 across, down;
    J2kPrecinctCount(r2, 3, 2, &across, &down);  // 8 x 4 precincts anchored at 0
    EXPECT_EQ(across, 3u);  // [0,8) [8,16) [16,24)
    EXPECT_EQ(down, 2u);    // [4,8) [8,12)
    // An empty width has to zero both counts, although the rows [4, 9) on their own would touch
    // two precincts.
    J2kPrecinctCount(J2kBounds{4, 4, 4, 9}, 3, 2, &across, &down);
    EXPECT_EQ(across, 0u);
    EXPECT_EQ(down, 0u);
    J2kCodingValues v{};
    v.blockWidthExp = 6;
    v.blockHeightExp = 4;
    // The low four bits hold the width exponent and the high four the height exponent, here 5 and
    // 5. Resolution 0 caps a code-block at the precinct, so 6 x 4 becomes 5 x 4. Higher
    // resolutions split a precinct over subbands of half its size, so at resolution 1 the cap is 4
    // and the result 4 x 4.
    v.precincts[0] = 0x55;
    v.precincts[1] = 0x55;
    u32 xcb, ycb;
    J2kCodeBlockExponents(v, 0, &xcb, &ycb);
    EXPECT_EQ(xcb, 5u);
    EXPECT_EQ(ycb, 4u);
    J2kCodeBlockExponents(v, 1, &xcb, &ycb);
    EXPECT_EQ(xcb, 4u);
    EXPECT_EQ(ycb, 4u);
}

TEST(J2kWorkingMemory, ComponentTransformNeedsThreeLikeComponents) {
    struct Case {
        const char* name;
        std::vector<Siz::Component> components;
        i32 expected;
    };
    // The transform works on the first three components, so the differing fourth one in the first
    // case does no harm. The top bit of a depth byte is the sign and the rest is the precision
    // minus one: 0x87 is 8 bits signed, 7 is 8 bits unsigned.
    const Case cases[] = {
        {"three alike", {{7, 1, 1}, {7, 1, 1}, {7, 1, 1}, {3, 2, 2}}, 0},
        {"two components", {{7, 1, 1}, {7, 1, 1}}, -6},
        {"different precision", {{7, 1, 1}, {8, 1, 1}, {7, 1, 1}}, -12},
        {"different signedness", {{7, 1, 1}, {7, 1, 1}, {0x87, 1, 1}}, -12},
        {"different subsampling", {{7, 1, 1}, {7, 2, 1}, {7, 1, 1}}, -15},
    };
    for (const Case& c : cases) {
        Siz siz;
        siz.components = c.components;
        Cod cod;
        cod.mct = 1;
        Parsed p(MainHeader(siz, cod).Append(Sot(0)));
        EXPECT_EQ(p.result, c.expected) << c.name;
    }
}

TEST(J2kWorkingMemory, SizesAboveFourGigabytesAreRefused) {
    // 256 x 256 tiles of 16384 components: the records alone pass 4 GiB, which 32-bit
    // arithmetic would wrap into a small block.
    Siz siz;
    siz.xsiz = 255;
    siz.ysiz = 255;
    siz.xtsiz = 1;
    siz.ytsiz = 1;
    // 16384 is the largest number of components that the format allows.
    siz.components.resize(16384);
    Cod cod;
    cod.levels = 0;
    Parsed p(MainHeader(siz, cod).Append(Sot(0)), false);
    // The header itself has to be accepted, so that the refusal below is known to come from the
    // size computation.
    ASSERT_EQ(p.result, 0);
    u64 size = 0;
    EXPECT_EQ(J2kWorkingMemorySize(p.image, &size), -1);
    // A wide single tile: its row buffers are sized in 64 bits.
    Siz wide;
    // This is 16 short of 2^32, so a single row at two bytes a sample already takes nearly 8 GiB.
    wide.xsiz = 0xFFFFFFF0;
    wide.xtsiz = 0xFFFFFFF0;
    wide.ysiz = 1;
    wide.ytsiz = 1;
    Parsed q(MainHeader(wide).Append(Sot(0)), false);
    ASSERT_EQ(q.result, 0);
    EXPECT_EQ(J2kWorkingMemorySize(q.image, &size), -1);
}

TEST(J2kOutputScale, ReductionSplitsBetweenLevelsAndAveraging) {
    Siz siz;
    siz.xsiz = 100;
    siz.ysiz = 60;
    siz.xosiz = 3;
    siz.xtsiz = 40;
    siz.ytsiz = 60;
    siz.components = {{7, 1, 1}, {7, 2, 2}};
    Cod cod;
    cod.levels = 2;
    Parsed p(MainHeader(siz, cod).Append(Sot(0)));
    ASSERT_EQ(p.result, 0);
    J2kImage* im = p.image;
    // Of the factor 8, the two decomposition levels supply 4 and averaging the remaining 2.
    ASSERT_EQ(J2kSetOutputScale(im, 8, 1, false), 0);
    // Component 0: ceil(100 / 8) - ceil(3 / 8) = 13 - 1; component 1 spans [2, 50).
    EXPECT_EQ(im->outputWidth[0], 12u);
    EXPECT_EQ(im->outputHeight[0], 8u);
    EXPECT_EQ(im->outputWidth[1], 6u);  // ceil(50 / 8) - ceil(2 / 8)
    EXPECT_EQ(im->outputHeight[1], 4u);
    // This is a reference into the image, so the checks after each later scale call read the
    // values that call has set.
    const J2kTileComponent& tc = im->tiles[0].components[0];
    EXPECT_EQ(tc.skippedLevels, 2);
    EXPECT_EQ(tc.averagingFactor, 2u);
    EXPECT_EQ(im->largestAveragingFactor, 2u);
    // Tile widths add up: [3,40) [40,80) [80,100) at 1/8.
    EXPECT_EQ(im->tiles[0].components[0].outputWidth, 4u);
    // Neighbouring tiles round their shared edge the same way: 40 / 8 = 5 ends tile 0 and starts
    // tile 1. The widths 5 - 1, 10 - 5 and 13 - 10 therefore add up to the 12 columns of the
    // component.
    EXPECT_EQ(im->tiles[1].components[0].outputWidth, 5u);
    EXPECT_EQ(im->tiles[2].components[0].outputWidth, 3u);
    // With a palette every factor is averaged.
    ASSERT_EQ(J2kSetOutputScale(im, 4, 1, true), 0);
    EXPECT_EQ(tc.skippedLevels, 0);
    EXPECT_EQ(tc.averagingFactor, 4u);
    // Enlargement multiplies.
    ASSERT_EQ(J2kSetOutputScale(im, 1, 4, false), 0);
    // The width is (100 - 3) * 4 = 388. The largest output width is that of a single tile, 40 * 4
    // = 160, not that of the image.
    EXPECT_EQ(im->outputWidth[0], 388u);
    EXPECT_EQ(im->largestOutputWidth, 160u);
    // Refusals leave the scale as it was.
    EXPECT_EQ(J2kSetOutputScale(im, 3, 1, false), -8);
    EXPECT_EQ(J2kSetOutputScale(im, 1, 0, false), -8);
    // 128 is a power of two but leaves no column: ceil(100 / 128) - ceil(3 / 128) = 1 - 1 = 0.
    EXPECT_EQ(J2kSetOutputScale(im, 128, 1, false), -40);
    EXPECT_EQ(im->enlargement, 4u);
    EXPECT_EQ(im->outputWidth[0], 388u);
    // Component 1 spans [2, 50) x [0, 30): 32 leaves it one column and one row, 64 none.
    EXPECT_EQ(J2kSetOutputScale(im, 32, 1, false), 0);
    EXPECT_EQ(im->outputWidth[1], 1u);
    EXPECT_EQ(im->outputHeight[1], 1u);
    // Component 0 would still have one column, ceil(100 / 64) - ceil(3 / 64) = 2 - 1, so a single
    // empty component is enough for a refusal.
    EXPECT_EQ(J2kSetOutputScale(im, 64, 1, false), -40);
}

TEST(J2kOutputScale, BilevelImagesKeepTwoAveragingSteps) {
    Siz siz;
    siz.xsiz = 256;
    siz.ysiz = 256;
    siz.xtsiz = 256;
    siz.ytsiz = 256;
    siz.components = {{0, 1, 1}};  // 1 bit
    Cod cod;
    cod.levels = 5;
    Parsed p(MainHeader(siz, cod).Append(Sot(0)));
    ASSERT_EQ(p.result, 0);
    J2kImage* im = p.image;
    const J2kTileComponent& tc = im->tiles[0].components[0];
    struct Case {
        u32 factor;
        u8 scaling;
        u8 skipped;
    };
    // With scaling on, the last factor of 4 is left to averaging, so 16 skips two levels and 64
    // skips four. With it off, levels are used first: 64 would need six, the stream has five, and
    // averaging by 2 makes up the rest.
    const Case cases[] = {{2, 0, 1}, {2, 1, 0}, {4, 1, 0}, {16, 1, 2}, {64, 1, 4}, {64, 0, 5}};
    for (const Case& c : cases) {
        // The flag must be set before the call, which reads it when it splits the factor.
        im->oneBitScaling = c.scaling;
        ASSERT_EQ(J2kSetOutputScale(im, c.factor, 1, false), 0);
        EXPECT_EQ(tc.skippedLevels, c.skipped) << c.factor << " " << int(c.scaling);
        EXPECT_EQ(tc.averagingFactor, c.factor >> c.skipped) << c.factor;
    }
}

} // namespace

} // namespace tile_structure_test
