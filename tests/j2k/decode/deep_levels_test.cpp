// Decompositions deeper than the image is wide or tall: the levels beyond its size hold one
// sample or none per band, and the decode still delivers every row.
#include <gtest/gtest.h>

#include "tests/j2k/api/stream_builder.h"
#include "tests/j2k/decode/decode_both.h"

namespace {

TEST(DeepLevels, ThirtyTwoLevelsOnNarrowImagesDecodeToMidGrey) {
    struct Case {
        uint32_t width, height;
    };
    // 49198 needs 16 bits; 32 levels also halve its single row 32 times.
    const Case cases[] = {{49198, 1}, {1, 300}, {33, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        StreamSpec spec;
        spec.width = spec.tileWidth = c.width;
        spec.height = spec.tileHeight = c.height;
        spec.levels = 32;
        const tDecoded decoded = OursDecode(CodeStream(spec).data);
        ASSERT_EQ(decoded.result, 0);
        ASSERT_EQ(decoded.channels.size(), 1u);
        // Every packet is empty: all coefficients 0, every sample the level shift.
        EXPECT_EQ(decoded.channels[0].samples,
                  std::vector<int32_t>(size_t(c.width) * c.height, 128));
    }
}

} // namespace
