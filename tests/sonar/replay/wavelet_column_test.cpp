#include "sonar/replay/wavelet_column.h"
#include "sonar/replay/wavelet_encoder.h"
#include "tests/support/sonar_log_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

struct tModelCase {
    const char* label;
    const u8* codes;
    i32 codeCount;
    u32 scale;
    i32 count;
    const i32* values; // the inverted coefficients
    const u8* samples;
};

#include "wavelet_model_cases.inc"

std::vector<i32> Coefficients(const std::vector<u8>& codes, u32 scale, int count) {
    tWaveletCodeReader reader(codes.data(), i32(codes.size()), scale);
    std::vector<i32> out;
    for (int i = 0; i < count; ++i) out.push_back(reader.Next());
    return out;
}

TEST(WaveletColumn, CodeBytes) {
    struct {
        const char* label;
        std::vector<u8> codes;
        u32 scale;
        std::vector<i32> expected; // the first coefficients; the rest are 0
    } const cases[] = {
        {"0x80 is one zero", {0x80, 65}, 300, {0, 300, 0}},
        {"64 is zero, 65 the scale, 63 minus it", {64, 65, 63, 0}, 7, {0, 7, -7, -448}},
        {"127 is 63 scales", {127}, 1000, {63000}},
        {"missing coefficients are zero", {}, 5, {0, 0}},
        {"a product beyond i32 clamps high", {127}, 0xFFFFFFFFu, {INT32_MAX}},
        {"and low", {0, 1}, 0x80000000u, {INT32_MIN, INT32_MIN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<i32> got = Coefficients(c.codes, c.scale, 200);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], i < c.expected.size() ? c.expected[i] : 0) << "coefficient " << i;
    }
    // 0xFF is a run of 128 zeros, and a run goes on into the next block.
    const std::vector<i32> run = Coefficients({0xFF, 65, 0xFF, 0xFF, 66}, 3, 400);
    for (int i = 0; i < 128; ++i) EXPECT_EQ(run[size_t(i)], 0);
    EXPECT_EQ(run[128], 3);
    for (int i = 129; i < 129 + 256; ++i) EXPECT_EQ(run[size_t(i)], 0);
    EXPECT_EQ(run[385], 6);
}

TEST(WaveletColumn, SampleBytes) {
    struct {
        i32 coefficient;
        u8 sample;
    } const cases[] = {
        {0, 0}, {8 * 256, 8}, {8 * 256 - 1, 0}, {7 * 256, 0}, {100 * 256 + 255, 100},
        {255 * 256 + 255, 255}, {256 * 256, 255}, {INT32_MAX, 255}, {-1, 0}, {INT32_MIN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WaveletSampleByte(c.coefficient), c.sample) << c.coefficient;

    // A column of zero coefficients, whole or cut short, decodes to zero samples.
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> samples(2000, 0x55);
    const u8 zeros[] = {0xFF, 64, 64, 0x80};
    DecodeWaveletColumn(zeros, 4, 1000, samples.data(), 2000, *work);
    EXPECT_EQ(samples, std::vector<u8>(2000, 0));
}

TEST(WaveletColumn, EqualsTheModel) {
    auto work = std::make_unique<tWaveletWork>();
    for (const tModelCase& c : kModelCases) {
        SCOPED_TRACE(c.label);
        // The inverted coefficients, block by block.
        tWaveletCodeReader reader(c.codes, c.codeCount, c.scale);
        for (i32 start = 0; start < c.count; start += kWaveletBlock) {
            for (i32 i = 0; i < kWaveletBlock; ++i) work->block[i] = start + i < c.count ? reader.Next() : 0;
            InverseWavelet(work->block, kWaveletBlock, work->scratch);
            int wrong = 0;
            for (i32 i = 0; i < kWaveletBlock && start + i < c.count; ++i)
                if (work->block[i] != c.values[start + i] && ++wrong < 5)
                    ADD_FAILURE() << "value " << start + i << ": " << work->block[i] << " vs " << c.values[start + i];
            EXPECT_EQ(wrong, 0);
        }
        // The sample bytes of the whole column; nothing written past its count.
        std::vector<u8> samples(size_t(c.count) + 1, 0xEE);
        DecodeWaveletColumn(c.codes, c.codeCount, c.scale, samples.data(), c.count, *work);
        EXPECT_EQ(std::vector<u8>(samples.begin(), samples.end() - 1), std::vector<u8>(c.samples, c.samples + c.count));
        EXPECT_EQ(samples.back(), 0xEE);
    }
}

// The same synthesis in floating point with the same taps: the integer steps differ only
// by the rounding of each step (below 1 per level, spread by the next levels' taps).
void FloatInverse(std::vector<double>& c) {
    for (size_t length = 4; length <= c.size(); length *= 2) {
        const size_t half = length / 2;
        const std::vector<double> s(c.begin(), c.begin() + long(half)), d(c.begin() + long(half), c.begin() + long(length));
        for (size_t i = 0; i < half; ++i) {
            const size_t p = i == 0 ? half - 1 : i - 1;
            c[2 * i] = (214 * d[p] + 124 * s[i] - 32 * d[i] + 57 * s[p]) / 256;
            c[2 * i + 1] = (214 * s[i] - 124 * d[p] - 57 * d[i] - 32 * s[p]) / 256;
        }
    }
}

TEST(WaveletColumn, InverseMatchesFloatingPointWithinRounding) {
    std::mt19937 random(23);
    auto work = std::make_unique<tWaveletWork>();
    for (int round = 0; round < 4; ++round) {
        std::vector<double> reference(kWaveletBlock);
        for (i32 i = 0; i < kWaveletBlock; ++i) {
            // Large smooth coefficients, smaller details: the shape of a real column.
            const i32 spread = i < 16 ? 1 << 20 : 1 << (14 - round);
            work->block[i] = i32(random() % u32(2 * spread)) - spread;
            reference[size_t(i)] = work->block[i];
        }
        InverseWavelet(work->block, kWaveletBlock, work->scratch);
        FloatInverse(reference);
        double worst = 0;
        for (i32 i = 0; i < kWaveletBlock; ++i) worst = std::max(worst, std::abs(work->block[i] - reference[size_t(i)]));
        EXPECT_LT(worst, 12.0) << "round " << round; // 8 levels of floor, each taps sum |.| < 1.67
    }
}

// What the log writer does: forward on sample * 256, then the inverse gives the samples
// back within a few units (the integer taps are not quite orthogonal: 124 * 57 is not
// 214 * 32; this column comes back within 8).
TEST(WaveletColumn, ForwardThenInverseGivesTheSamplesBack) {
    auto work = std::make_unique<tWaveletWork>();
    for (i32 i = 0; i < kWaveletBlock; ++i) work->block[i] = (i < 100 ? 250 - 2 * i : i > 600 ? 200 : 20 + i % 7) * 256;
    std::vector<i32> original(work->block, work->block + kWaveletBlock);
    ForwardWavelet(work->block, kWaveletBlock, work->scratch);
    InverseWavelet(work->block, kWaveletBlock, work->scratch);
    i32 worst = 0;
    for (i32 i = 0; i < kWaveletBlock; ++i) worst = std::max(worst, std::abs(work->block[i] - original[size_t(i)]) >> 8);
    EXPECT_LE(worst, 10) << "samples";
}

} // namespace

namespace {

TEST(WaveletEncoder, EncodeThenDecodeWithinTheStatedError) {
    auto work = std::make_unique<tWaveletWork>();
    std::mt19937 random(5);
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        std::vector<u8> samples(2048, 0);
        for (size_t i = 0; i < samples.size(); ++i) {
            const int bottom = 900 + 200 * shape;
            int v = i < 60 ? 250 - 4 * int(i) : int(random() % 20);
            if (int(i) >= bottom) v = 240 - (int(i) - bottom) / 5;
            if (shape == 2 && i % 300 < 6) v = 255; // thin fish echoes
            samples[i] = u8(v < 0 ? 0 : v);
        }
        std::vector<u8> codes(2048);
        u32 scale = 0;
        const i32 n = EncodeWaveletColumn(samples.data(), 2048, codes.data(), &scale, *work);
        ASSERT_LE(n, 2048);
        ASSERT_GE(scale, 1u);
        std::vector<u8> back(2048);
        DecodeWaveletColumn(codes.data(), n, scale, back.data(), 2048, *work);
        int worst = 0;
        for (size_t i = 0; i < back.size(); ++i) {
            // Samples below 8 decode as 0.
            const int expected = samples[i] < 8 ? 0 : samples[i];
            worst = std::max(worst, std::abs(int(back[i]) - expected));
        }
        EXPECT_LE(worst, kWaveletRoundTripError);
        EXPECT_LT(n, 2048) << "zero runs save bytes";
    }
}

} // namespace

namespace {

TEST(WaveletColumn, FromAStreamToTheEndOfTheRecord) {
    auto work = std::make_unique<tWaveletWork>();
    // 300 zero runs of 4 (more than the 1024 samples need), then the next record's byte;
    // the codes cross the reader's chunks.
    std::vector<u8> bytes(300, 0x83);
    bytes.push_back(0xEE);
    tVectorReadStream in(bytes);
    std::vector<u8> samples(1024, 0x55);
    ASSERT_TRUE(ReadWaveletColumn(in, 300, 9, samples.data(), 1024, *work));
    EXPECT_EQ(samples, std::vector<u8>(1024, 0));
    u8 next = 0;
    in >> next;
    EXPECT_EQ(next, 0xEE) << "left-over codes skipped";

    // The same codes from memory and from a stream give the same column.
    const tModelCase& c = kModelCases[1];
    tVectorReadStream model(std::vector<u8>(c.codes, c.codes + c.codeCount));
    std::vector<u8> fromStream(size_t(c.count));
    ASSERT_TRUE(ReadWaveletColumn(model, c.codeCount, c.scale, fromStream.data(), c.count, *work));
    EXPECT_EQ(fromStream, std::vector<u8>(c.samples, c.samples + c.count));

    // A stream that ends inside the codes fails.
    tVectorReadStream cut(std::vector<u8>(10, 65));
    EXPECT_FALSE(ReadWaveletColumn(cut, 2000, 9, samples.data(), 1024, *work));
}

} // namespace
