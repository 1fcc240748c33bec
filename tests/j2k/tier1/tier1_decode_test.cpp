// The code-block decoder against libopenjp2's encoder: lossless single-block streams in
// every code-block style decode to their source; cut data, ROI and impossible bit-plane
// counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "j2k/codestream/image_record.h"
#include "j2k/tier1/tier1.h"
#include "tests/j2k/tier1/single_block_stream.h"

namespace {

const J2kTier1Tables& Tables() {
    static const std::unique_ptr<J2kTier1Tables> tables = [] {
        auto t = std::make_unique<J2kTier1Tables>();
        J2kTier1BuildTables(t.get());
        return t;
    }();
    return *tables;
}

// Picture-like samples: a gradient, an edge and some noise, or noise over the full range.
std::vector<int> Samples(uint32_t width, uint32_t height, uint32_t kind) {
    std::vector<int> v(size_t(width) * height);
    uint32_t seed = 12345 + kind;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            int noise = int(seed >> 26);
            int s = kind == 0   ? int(x * 3 + y * 2) + noise + (x > width / 2 ? 60 : 0)
                    : kind == 1 ? int(seed >> 24)
                                : ((x + y) % 2 ? 255 : 0);
            v[size_t(y) * width + x] = s < 0 ? 0 : s > 255 ? 255 : s;
        }
    }
    return v;
}

struct tDecoded {
    std::vector<int32_t> values;
    uint32_t passes;
    bool bytesKept;
};

tDecoded Decode(const tSingleBlock& block, uint32_t width, uint32_t height, uint8_t style,
                size_t keepBytes, uint8_t magnitudeBits, uint8_t band = kJ2kBandLL) {
    size_t n = std::min(keepBytes, block.data.size());
    tBytes buffer(kJ2kTier1PadFront + n + kJ2kTier1PadBack, 0x5A);
    std::copy(block.data.begin(), block.data.begin() + long(n), buffer.begin() + kJ2kTier1PadFront);
    J2kCodeBlockCoding coding{width, height, band, style, magnitudeBits,
                              uint8_t(block.missingBitPlanes), uint8_t(block.roiShift)};
    J2kCodeBlockData data{buffer.data() + kJ2kTier1PadFront, uint32_t(n),
                          block.segmentLengths.data(), uint32_t(block.segmentLengths.size()),
                          block.passes};
    std::vector<uint32_t> scratch(J2kTier1ScratchWords(width, height));
    tDecoded out;
    out.values.assign(size_t(width) * height, 99);
    out.passes =
        J2kTier1Decode(&Tables(), &coding, &data, scratch.data(), out.values.data(), width);
    out.bytesKept = std::equal(block.data.begin(), block.data.begin() + long(n),
                               buffer.begin() + kJ2kTier1PadFront);
    return out;
}

// The integer coefficient: the sign on the magnitude without its extra bit.
int32_t Coefficient(int32_t v) { return v < 0 ? -(-v >> 1) : v >> 1; }

struct tCase {
    uint32_t width, height, mode, kind, roi;
};

class Tier1Lossless : public ::testing::TestWithParam<tCase> {};

TEST_P(Tier1Lossless, DecodesToTheSource) {
    const tCase c = GetParam();
    std::vector<int> source = Samples(c.width, c.height, c.kind);
    tBytes stream = EncodeSingleBlock(source, c.width, c.height, c.mode, c.roi);
    ASSERT_FALSE(stream.empty());
    tSingleBlock block = ReadSingleBlock(stream, uint8_t(c.mode));
    ASSERT_TRUE(block.ok);
    EXPECT_EQ(block.roiShift, c.roi);
    tDecoded d = Decode(block, c.width, c.height, uint8_t(c.mode), block.data.size(),
                        uint8_t(block.magnitudeBits));
    EXPECT_EQ(d.passes, block.passes);
    EXPECT_TRUE(d.bytesKept);
    int wrong = 0;
    for (size_t i = 0; i < source.size(); ++i)
        if (Coefficient(d.values[i]) + 128 != source[i] && wrong++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << Coefficient(d.values[i]) + 128
                          << " instead of " << source[i];
    EXPECT_EQ(wrong, 0);
}

// Modes: 1 bypass, 2 reset, 4 termination on each pass, 8 vertically causal, 16
// predictable termination, 32 segmentation symbols.
INSTANTIATE_TEST_SUITE_P(
    Styles, Tier1Lossless,
    ::testing::Values(tCase{32, 32, 0, 0, 0}, tCase{64, 64, 0, 1, 0}, tCase{61, 37, 0, 0, 0},
                      tCase{5, 3, 0, 1, 0}, tCase{1, 1, 0, 1, 0}, tCase{16, 16, 0, 2, 0},
                      tCase{64, 64, 1, 1, 0}, tCase{61, 37, 1, 0, 0}, tCase{32, 32, 2, 0, 0},
                      tCase{61, 37, 4, 0, 0}, tCase{61, 37, 8, 0, 0}, tCase{64, 64, 8, 1, 0},
                      tCase{61, 37, 16, 0, 0}, tCase{61, 37, 32, 1, 0}, tCase{61, 37, 5, 1, 0},
                      tCase{61, 37, 63, 1, 0}, tCase{64, 64, 63, 0, 0}, tCase{32, 32, 0, 0, 5},
                      tCase{61, 37, 1, 1, 10}));

// A block whose data stops part-way decodes the passes its bytes cover, each coefficient
// a coarser value of the same sign, and returns.
TEST(Tier1Decode, CutDataDecodesTheCoveredPasses) {
    const uint32_t w = 64, h = 64;
    std::vector<int> source = Samples(w, h, 1);
    for (uint32_t mode : {0u, 1u, 4u}) {
        SCOPED_TRACE(mode);
        tSingleBlock block = ReadSingleBlock(EncodeSingleBlock(source, w, h, mode), uint8_t(mode));
        ASSERT_TRUE(block.ok);
        for (size_t keep : {size_t(0), size_t(1), block.data.size() / 3, block.data.size() - 1}) {
            tDecoded d = Decode(block, w, h, uint8_t(mode), keep, uint8_t(block.magnitudeBits));
            // The last byte of a terminated segment may not be needed to end its pass.
            if (keep <= block.data.size() / 3) {
                EXPECT_LT(d.passes, block.passes);
            }
            EXPECT_TRUE(d.bytesKept);
            for (size_t i = 0; i < source.size(); ++i) {
                int32_t truth = 2 * (source[i] - 128);
                ASSERT_FALSE(int64_t(d.values[i]) * truth < 0) << "sample " << i;
                ASSERT_LE(std::abs(d.values[i]), std::abs(truth) * 2 + 2)
                    << "sample " << i << " keeping " << keep << ": " << d.values[i] << " for "
                    << truth;
            }
        }
    }
}

// Bit-planes that do not fit the 32-bit words, or none at all, leave the block zero.
TEST(Tier1Decode, ImpossibleBitPlaneCountsGiveZero) {
    const uint32_t w = 16, h = 16;
    tSingleBlock block = ReadSingleBlock(EncodeSingleBlock(Samples(w, h, 1), w, h, 0), 0);
    ASSERT_TRUE(block.ok);
    struct {
        uint8_t magnitudeBits, missing, roi;
    } cases[] = {{31, 0, 0}, {20, 0, 11}, {8, 9, 0}, {0, 0, 0}, {255, 0, 255}};
    for (auto c : cases) {
        tSingleBlock b = block;
        b.missingBitPlanes = c.missing;
        b.roiShift = c.roi;
        tDecoded d = Decode(b, w, h, 0, b.data.size(), c.magnitudeBits);
        EXPECT_EQ(d.passes, 0u);
        for (int32_t v : d.values) ASSERT_EQ(v, 0);
    }
}

// The segments the table lists bound the passes decoded; the segment passes follow D.6.
TEST(Tier1Decode, SegmentsBoundThePasses) {
    EXPECT_EQ(J2kTier1SegmentPasses(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(J2kTier1SegmentPasses(kJ2kStyleTerminateEachPass | kJ2kStyleBypass, 11), 1u);
    EXPECT_EQ(J2kTier1SegmentPasses(kJ2kStyleBypass, 0), 10u);
    EXPECT_EQ(J2kTier1SegmentPasses(kJ2kStyleBypass, 10), 2u);
    EXPECT_EQ(J2kTier1SegmentPasses(kJ2kStyleBypass, 12), 1u);
    const uint32_t w = 32, h = 32;
    tSingleBlock block =
        ReadSingleBlock(EncodeSingleBlock(Samples(w, h, 1), w, h, kJ2kStyleBypass),
                        kJ2kStyleBypass);
    ASSERT_TRUE(block.ok);
    ASSERT_GE(block.segmentLengths.size(), 3u);
    block.segmentLengths.resize(2);  // passes 0-9 and the raw pair 10-11
    tDecoded d =
        Decode(block, w, h, kJ2kStyleBypass, block.data.size(), uint8_t(block.magnitudeBits));
    EXPECT_EQ(d.passes, 12u);
}

}  // namespace

namespace {

// One 5/3 synthesis of n interleaved samples (even: low-pass, odd: high-pass), n even.
void Synthesise53(int32_t* v, size_t n, size_t step) {
    auto at = [&](long i) -> int32_t& { return v[size_t(i) * step]; };
    for (long i = 0; i < long(n); i += 2) {
        int32_t left = at(i == 0 ? 1 : i - 1), right = at(i + 1);
        at(i) -= (left + right + 2) >> 2;
    }
    for (long i = 1; i < long(n); i += 2) {
        int32_t left = at(i - 1), right = at(i + 1 < long(n) ? i + 1 : i - 1);
        at(i) += (left + right) >> 1;
    }
}

// One decomposition level: the four sub-bands (one code-block each) are told apart by
// their contexts, so each must decode to its source's coefficients.
TEST(Tier1Decode, EachBandKindDecodesWithItsContexts) {
    const uint32_t w = 20, h = 12;
    std::vector<int> source = Samples(w, h, 0);
    for (uint32_t mode : {0u, 8u, 63u}) {
        SCOPED_TRACE(mode);
        std::vector<tSingleBlock> blocks =
            ReadBlocks(EncodeSingleBlock(source, w, h, mode, 0, 1), uint8_t(mode), 1);
        ASSERT_EQ(blocks.size(), 4u);
        std::vector<int32_t> image(size_t(w) * h);
        const uint8_t bands[4] = {kJ2kBandLL, kJ2kBandHL, kJ2kBandLH, kJ2kBandHH};
        for (uint32_t b = 0; b < 4; ++b) {
            ASSERT_TRUE(blocks[b].ok) << b;
            tDecoded d = Decode(blocks[b], w / 2, h / 2, uint8_t(mode), blocks[b].data.size(),
                                uint8_t(blocks[b].magnitudeBits), bands[b]);
            EXPECT_EQ(d.passes, blocks[b].passes);
            const uint32_t x0 = b & 1, y0 = b >> 1;  // HL odd columns, LH odd rows
            for (uint32_t y = 0; y < h / 2; ++y)
                for (uint32_t x = 0; x < w / 2; ++x)
                    image[(2 * y + y0) * w + 2 * x + x0] = Coefficient(d.values[y * (w / 2) + x]);
        }
        for (uint32_t y = 0; y < h; ++y) Synthesise53(&image[y * w], w, 1);
        for (uint32_t x = 0; x < w; ++x) Synthesise53(&image[x], h, w);
        for (size_t i = 0; i < source.size(); ++i) ASSERT_EQ(image[i] + 128, source[i]) << i;
    }
}

}  // namespace

namespace {

// Random bytes under every style, with segment tables that run past the data or stop
// short: the decode stays inside its buffers and puts the data back.
TEST(Tier1Decode, RandomDataStaysInsideItsBuffers) {
    uint32_t seed = 99;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 300; ++round) {
        const uint32_t w = 1 + next(64), h = 1 + next(4096 / w < 64 ? 4096 / w : 64);
        const uint8_t style = uint8_t(next(64));
        tSingleBlock block;
        block.data.resize(next(300));
        for (uint8_t& b : block.data) b = uint8_t(next(256));
        block.passes = next(100);
        for (uint32_t s = next(70); s > 0; --s) block.segmentLengths.push_back(next(40));
        block.missingBitPlanes = next(4);
        block.roiShift = next(3) == 0 ? next(12) : 0;
        tDecoded d = Decode(block, w, h, style, block.data.size(), uint8_t(next(20)),
                            uint8_t(next(4)));
        EXPECT_TRUE(d.bytesKept) << round;
        EXPECT_LE(d.passes, block.passes) << round;
    }
}

}  // namespace
