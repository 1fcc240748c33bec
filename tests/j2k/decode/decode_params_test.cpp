// Parameters that shape a decode: scale beyond the levels, enlargement, byte order,
// one-bit scaling, the wide path and the component-transform switch.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/corpus.h"

namespace {

// Block averaging by `f` as the output scale defines it: columns of a group averaged,
// rows of a block folded into a running mean, both truncating.
tChannel Average(const tChannel& in, uint32_t f) {
    // Sizes round up: 10 columns by 4 give 3, the last averaging just two samples. Each block thus
    // holds at least one sample, and n below is never zero.
    tChannel out{(in.width + f - 1) / f, (in.height + f - 1) / f, in.precision, in.isSigned, {}};
    out.samples.assign(size_t(out.width) * out.height, 0);
    for (uint32_t by = 0; by < out.height; ++by) {
        for (uint32_t bx = 0; bx < out.width; ++bx) {
            // mean and sum have to be 64-bit signed. As int32_t they would turn unsigned when
            // combined with k or n, and negative samples would give wrong averages.
            int64_t mean = 0;
            uint32_t k = 0;
            for (uint32_t y = by * f; y < std::min(in.height, by * f + f); ++y, ++k) {
                int64_t sum = 0;
                uint32_t n = 0;
                for (uint32_t x = bx * f; x < std::min(in.width, bx * f + f); ++x, ++n)
                    sum += in.samples[size_t(y) * in.width + x];
                const int64_t row = sum / n;
                // Truncating at each row is not the same as one division at the end. Row means 1,
                // 2, 3 fold to 1, then (1 + 2) / 2 = 1, then (1 * 2 + 3) / 3 = 1, where the plain
                // mean is 2.
                mean = k == 0 ? row : (mean * k + row) / (k + 1);
            }
            out.samples[size_t(by) * out.width + bx] = int32_t(mean);
        }
    }
    return out;
}

// Linear enlargement by `f`: between rows, then along them, the last repeated.
tChannel Enlarge(const tChannel& in, uint32_t f) {
    tChannel out{in.width * f, in.height * f, in.precision, in.isSigned, {}};
    // Clamping the coordinates repeats the last row and column, so callers may ask for one sample
    // past the edge.
    auto at = [&](uint32_t x, uint32_t y) {
        return int64_t(
            in.samples[size_t(std::min(y, in.height - 1)) * in.width + std::min(x, in.width - 1)]);
    };
    for (uint32_t y = 0; y < out.height; ++y) {
        // Output row 5 at f = 4 lies a quarter of the way from source row 1 to row 2: sy = 1, ty =
        // 1.
        const uint32_t sy = y / f, ty = y % f;
        std::vector<int64_t> row(in.width);
        // Rows are blended and truncated before columns; swapping the two passes can change the
        // rounding and break the exact comparison.
        for (uint32_t x = 0; x < in.width; ++x)
            row[x] = at(x, sy) + (at(x, sy + 1) - at(x, sy)) * ty / f;
        for (uint32_t x = 0; x < out.width; ++x) {
            const uint32_t sx = x / f, tx = x % f;
            const int64_t a = row[sx], b = row[std::min(sx + 1, in.width - 1)];
            // From 10 to 13 at f = 4 this gives 10, 10, 11, 12. A falling step truncates toward
            // zero too: 13 to 10 gives 13, 13, 12, 11.
            out.samples.push_back(int32_t(a + (b - a) * tx / f));
        }
    }
    return out;
}

// The expected image is our own decode at the lowest resolution, averaged by the remaining factor.
// This isolates the averaging step from the wavelet levels.
TEST(DecodeParams, ReductionBeyondTheLevelsAveragesTheLowestResolution) {
    for (const char* name : {"levels_1.j2k", "levels_2.j2k", "rgb8_png.jp2"}) {
        SCOPED_TRACE(name);
        const tBytes bytes = CorpusStream(name);
        const uint32_t levels = PeerReadHeader(bytes).components[0].levels;
        tDecodeOptions atLevels, beyond;
        // A reduction is a divisor, so using up all the levels means 2^levels: 3 levels give 8.
        atLevels.reduction = intptr_t(1) << levels;
        beyond.reduction = intptr_t(1) << (levels + 2);
        // Taken from 5 levels up: there the reduction is 64 instead of 128, and the remaining
        // factor 2 instead of 4.
        if (levels + 2 > 6)
            beyond.reduction = intptr_t(1) << (levels + 1); // keeps a row of the 120 x 90 image
        // Computed from the reduction finally chosen, so it stays right in both cases above.
        const uint32_t factor = uint32_t(beyond.reduction >> levels);
        tDecoded base = OursDecode(bytes, atLevels), small = OursDecode(bytes, beyond);
        ASSERT_EQ(base.result, 0);
        ASSERT_EQ(small.result, 0);
        for (size_t c = 0; c < base.channels.size(); ++c)
            EXPECT_EQ(small.channels[c].samples, Average(base.channels[c], factor).samples) << c;
    }
}

// The reference is the same stream decoded at normal size and enlarged by Enlarge. Samples must
// match exactly, so the decoder's rounding is tested along with its interpolation.
TEST(DecodeParams, EnlargementInterpolatesBetweenRowsAndSamples) {
    for (const char* name : {"tiny_2x3_rgb.jp2", "levels_1.j2k", "raw_signed7.j2k"}) {
        for (intptr_t f : {2, 4}) {
            SCOPED_TRACE(std::string(name) + " x" + std::to_string(f));
            const tBytes bytes = CorpusStream(name);
            tDecodeOptions options;
            options.enlargement = f;
            tDecoded base = OursDecode(bytes), large = OursDecode(bytes, options);
            ASSERT_EQ(large.result, 0);
            for (size_t c = 0; c < base.channels.size(); ++c)
                EXPECT_EQ(large.channels[c].samples, Enlarge(base.channels[c], uint32_t(f)).samples)
                    << c;
        }
    }
}

struct tBytesOut {
    std::vector<uint8_t> bytes;
};

// Appends rows in the order they arrive and ignores their position. It takes two bytes per sample,
// so it suits only precisions from 9 to 16 bits.
void KeepBytes(const void* samples, int32_t, int32_t, int32_t, int32_t count, void* context) {
    auto* out = static_cast<tBytesOut*>(context);
    const auto* p = static_cast<const uint8_t*>(samples);
    out->bytes.insert(out->bytes.end(), p, p + count * 2);
}

TEST(DecodeParams, ByteOrderOfTwelveAndSixteenBitSamples) {
    for (const char* name : {"pgm12.j2k", "grey16_png.j2k", "raw_signed12.j2k"}) {
        SCOPED_TRACE(name);
        const tBytes bytes = CorpusStream(name);
        tBytesOut little, big;
        // Each order gets a fresh handle, and parameter 21 is the only setting that differs
        // between the two runs.
        for (auto [order, out] : {std::pair{0, &little}, std::pair{1, &big}}) {
            J2kHandle* handle = nullptr;
            ASSERT_EQ(J2kCreate(&handle, decode_detail::HostAlloc, nullptr, decode_detail::HostFree,
                                nullptr, decode_detail::ReadBytes, const_cast<tBytes*>(&bytes)),
                      0);
            EXPECT_EQ(J2kSetParam(handle, 21, order), 0);
            J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&KeepBytes));
            J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(out));
            EXPECT_EQ(J2kDecode(handle), 0);
            J2kDestroy(handle);
        }
        // Equal sizes make it valid to index both buffers in the loop below, and the check for
        // emptiness keeps that loop from passing without comparing anything.
        ASSERT_EQ(little.bytes.size(), big.bytes.size());
        ASSERT_FALSE(little.bytes.empty());
        bool swapped = true;
        // A sample 0x0ABC is BC 0A in the little-endian run and 0A BC in the other, so each pair
        // must be mirrored.
        for (size_t i = 0; i + 1 < little.bytes.size(); i += 2)
            swapped = swapped && little.bytes[i] == big.bytes[i + 1] &&
                      little.bytes[i + 1] == big.bytes[i];
        EXPECT_TRUE(swapped);
        // Little-endian samples are the decoded values.
        tDecoded decoded = OursDecode(bytes);
        // Both sides are narrowed to int16_t so that signed and unsigned streams compare by their
        // bits: an unsigned 65535 becomes -1 on either side.
        for (size_t i = 0; i < 16 && 2 * i + 1 < little.bytes.size(); ++i)
            EXPECT_EQ(int16_t(little.bytes[2 * i] | little.bytes[2 * i + 1] << 8),
                      int16_t(decoded.channels[0].samples[i]));
    }
}

// Decodes once plainly and once with parameter 26 set, then relates the two sample by sample. A
// stream of higher precision must come out unchanged.
TEST(DecodeParams, OneBitScalingGivesZeroAnd255) {
    for (const char* name : {"grey1_png.j2k", "grey_alpha8.jp2"}) {
        SCOPED_TRACE(name);
        const tBytes bytes = CorpusStream(name);
        tDecoded plain = OursDecode(bytes);
        ASSERT_EQ(plain.result, 0);
        // Parameter 26 through a handle of our own.
        J2kHandle* handle = nullptr;
        ASSERT_EQ(J2kCreate(&handle, decode_detail::HostAlloc, nullptr, decode_detail::HostFree,
                            nullptr, decode_detail::ReadBytes, const_cast<tBytes*>(&bytes)),
                  0);
        EXPECT_EQ(J2kSetParam(handle, 26, 1), 0);
        // The copy gives Collect the size and precision it needs to place rows. Only channel 0 is
        // listed; rows of another channel would set badCall, which is not read here.
        std::vector<tChannel> channels = {plain.channels[0]};
        decode_detail::tCollect collect{&channels};
        J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&decode_detail::Collect));
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&collect));
        EXPECT_EQ(J2kDecode(handle), 0);
        J2kDestroy(handle);
        if (plain.channels[0].precision != 1) {
            EXPECT_EQ(channels[0].samples,
                      plain.channels[0].samples); // only 1-bit samples are scaled
            continue;
        }
        // Set once a sample differs from the first one. Without it, an image of a single value
        // would pass while showing only half of the mapping.
        bool sawBoth = false;
        for (size_t i = 0; i < plain.channels[0].samples.size(); ++i) {
            const int32_t bit = plain.channels[0].samples[i];
            ASSERT_TRUE(bit == 0 || bit == 1);
            EXPECT_EQ(channels[0].samples[i], bit * 255);
            sawBoth = sawBoth || bit != plain.channels[0].samples[0];
        }
        EXPECT_TRUE(sawBoth);
    }
}

// Exact equality is a fair demand only for losslessly coded streams, so a lossy one does not
// belong in this list.
TEST(DecodeParams, TheWidePathChangesNothingInLosslessOutput) {
    for (const char* name : {"tiles.j2k", "grey16_png.j2k", "raw_signed16_3c.jp2", "ppm10.jp2"}) {
        SCOPED_TRACE(name);
        const tBytes bytes = CorpusStream(name);
        tDecodeOptions wide;
        wide.wide = true;
        tDecoded narrow = OursDecode(bytes), widened = OursDecode(bytes, wide);
        ASSERT_EQ(widened.result, 0);
        for (size_t c = 0; c < narrow.channels.size(); ++c)
            EXPECT_EQ(widened.channels[c].samples, narrow.channels[c].samples) << c;
    }
}

// The normal decode supplies RGB, and the test applies the forward transform to it itself. This
// works because the RCT is exactly reversible, so the result must equal the components stored in
// the stream.
TEST(DecodeParams, WithoutTheComponentTransformTheForwardRctOfTheImageArrives) {
    const tBytes bytes = CorpusStream("tiles.j2k");
    tDecodeOptions off;
    off.disableTransform = true;
    tDecoded rgb = OursDecode(bytes), ycc = OursDecode(bytes, off);
    ASSERT_EQ(ycc.result, 0);
    ASSERT_EQ(ycc.channels.size(), 3u);
    for (size_t i = 0; i < rgb.channels[0].samples.size(); ++i) {
        // Removes the level shift of 8-bit unsigned samples, 2^7 = 128, since the transform works
        // on values centred on zero. RGB 200, 100, 50 becomes 72, -28, -78.
        const int32_t r = rgb.channels[0].samples[i] - 128, g = rgb.channels[1].samples[i] - 128,
                      b = rgb.channels[2].samples[i] - 128;
        // Forward RCT, level-shifted and clipped as 8-bit unsigned samples.
        const int32_t y = ((r + 2 * g + b) >> 2) + 128;
        // Differences need nine bits, so they can leave the 8-bit range: r = 127 and g = -128 give
        // 383, clipped to 255.
        const int32_t u = std::clamp(b - g + 128, 0, 255), v = std::clamp(r - g + 128, 0, 255);
        ASSERT_EQ(ycc.channels[0].samples[i], y) << i;
        ASSERT_EQ(ycc.channels[1].samples[i], u) << i;
        ASSERT_EQ(ycc.channels[2].samples[i], v) << i;
    }
}

} // namespace
