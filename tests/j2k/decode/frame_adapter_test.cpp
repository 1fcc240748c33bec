// The frame adapter decoding real streams into RGB565 frames.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "j2k/glue/frame_decoder.h"
#include "kernel/cpu_token.h"
#include "kernel/mutex.h"
#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/corpus.h"
#include "tests/j2k/support/peer_encode.h"
#include "tests/j2k/support/public_streams.h"
#include "tests/support/kernel_fixture.h"

namespace {

u16 Rgb565(int32_t r, int32_t g, int32_t b) {
    return u16((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// The frame the decoded channels give, cut to stride x height.
std::vector<u16> ExpectedFrame(const tDecoded& decoded, u32 stride, u32 height) {
    std::vector<u16> frame(size_t(stride) * height, 0);
    const tChannel& c0 = decoded.channels[0];
    const bool grey = decoded.channels.size() < 3;
    for (u32 y = 0; y < c0.height && y < height; ++y) {
        for (u32 x = 0; x < c0.width && x < stride; ++x) {
            size_t i = size_t(y) * c0.width + x;
            int32_t r = c0.samples[i];
            frame[size_t(y) * stride + x] =
                grey ? Rgb565(r, r, r)
                     : Rgb565(r, decoded.channels[1].samples[i], decoded.channels[2].samples[i]);
        }
    }
    return frame;
}

TEST(FrameAdapter, SmallLosslessImagesFillFramesExactlyAndClipped) {
    J2kFrameDecoder decoder;
    ASSERT_TRUE(decoder.Usable());
    for (const char* name : {"tiny_2x3_rgb.jp2", "levels_1.j2k", "comment.j2k"}) {
        tBytes bytes = CorpusStream(name);
        tDecoded decoded = OursDecode(bytes);
        ASSERT_EQ(decoded.result, 0) << name;
        for (auto [stride, height] :
             {std::pair{480u, 480u}, std::pair{20u, 2u}, std::pair{1u, 1u}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(stride) + " x " +
                         std::to_string(height));
            std::vector<u16> frame(size_t(stride) * height, 0xFFFF);
            for (int again = 0; again < 2; ++again) {
                EXPECT_TRUE(
                    decoder.Decode(bytes.data(), u32(bytes.size()), stride, height, frame.data()));
                EXPECT_EQ(decoder.LastResult(), 0);
                EXPECT_EQ(frame, ExpectedFrame(decoded, stride, height));
            }
        }
    }
}

TEST(FrameAdapter, AnImageBeyondTheArenaGivesFalse) {
    J2kFrameDecoder decoder;
    tBytes bytes = CorpusStream("large_1023x769.jp2");
    std::vector<u16> frame(480 * 480);
    EXPECT_FALSE(decoder.Decode(bytes.data(), u32(bytes.size()), 480, 480, frame.data()));
    EXPECT_EQ(decoder.LastResult(), -1);
    // The next decode starts with the whole arena again.
    tBytes small = CorpusStream("levels_1.j2k");
    EXPECT_TRUE(decoder.Decode(small.data(), u32(small.size()), 480, 480, frame.data()));
}

// Lossless (5/3, one layer) 8-bit streams in the encoder's default shape: five levels,
// 64 x 64 code-blocks, the component transform with three components.
tBytes Lossless(uint32_t width, uint32_t height, uint32_t components) {
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    return PeerEncode(TestSamples(width, height, components), width, height, p);
}

void IgnoreRow(const void*, int32_t, int32_t, int32_t, int32_t, void*) {}

// The bytes a never-freeing arena hands out for the adapter's calls: creation, then a
// decode of the whole image with the input cached.
uint64_t ArenaTotal(const tBytes& bytes) {
    std::vector<std::max_align_t> space((size_t(4) << 20) / sizeof(std::max_align_t));
    J2kScratchArena arena;
    arena.base = arena.cursor = reinterpret_cast<u8*>(space.data());
    arena.limit = arena.base + space.size() * sizeof(std::max_align_t);
    J2kHandle* handle = nullptr;
    if (J2kCreate(&handle, J2kArenaAlloc, &arena, J2kArenaFree, nullptr, decode_detail::ReadBytes,
                  const_cast<tBytes*>(&bytes)) != 0)
        return 0;
    J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&IgnoreRow));
    J2kSetParam(handle, 25, 1);
    const int32_t result = J2kDecode(handle);
    J2kDestroy(handle);
    return result == 0 ? uint64_t(arena.cursor - arena.base) : 0;
}

// 32 x 32 and 64 x 64 RGB images and a 64 x 64 grey one fit the adapter's arena, each
// decoded twice; the arena totals of those and of a larger RGB image are printed.
TEST(FrameAdapter, SmallLosslessRgbAndGreyImagesFitTheArenaAndDecodeExactly) {
    struct tCase {
        uint32_t width, height, components;
        bool fits;
    };
    J2kFrameDecoder decoder;
    ASSERT_TRUE(decoder.Usable());
    for (tCase c : {tCase{32, 32, 3, true}, tCase{64, 64, 1, true}, tCase{64, 64, 3, true},
                    tCase{120, 90, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                     std::to_string(c.components));
        const tBytes bytes = Lossless(c.width, c.height, c.components);
        ASSERT_FALSE(bytes.empty());
        const uint64_t total = ArenaTotal(bytes);
        std::printf("arena total %u x %u, %u components: %llu bytes\n", c.width, c.height,
                    c.components, static_cast<unsigned long long>(total));
        if (!c.fits) continue;
        EXPECT_LE(total, kJ2kFrameArenaBytes);
        const tDecoded decoded = OursDecode(bytes);
        ASSERT_EQ(decoded.result, 0);
        std::vector<u16> frame(size_t(c.width) * c.height, 0xFFFF);
        for (int again = 0; again < 2; ++again) {
            EXPECT_TRUE(decoder.Decode(bytes.data(), u32(bytes.size()), c.width, c.height,
                                       frame.data()));
            EXPECT_EQ(decoder.LastResult(), 0);
            EXPECT_EQ(frame, ExpectedFrame(decoded, c.width, c.height));
        }
    }
}

// A decoded sample as the 8 bits a frame draws of it: signed ones shifted to unsigned,
// wider ones cut to their top 8 bits, narrower ones stretched over 0-255.
int32_t To8(int32_t v, const tChannel& c) {
    int64_t u = c.isSigned ? int64_t(v) + (int64_t(1) << (c.precision - 1)) : v;
    if (c.precision >= 8) return int32_t(u >> (c.precision - 8));
    return int32_t(u * 255 / ((int64_t(1) << c.precision) - 1));
}

// The frame the decoded channels of any precision give: a channel with fewer samples than
// channel 0 covers a block of pixels with each.
std::vector<u16> ExpectedAnyFrame(const tDecoded& decoded, u32 stride, u32 height) {
    std::vector<u16> frame(size_t(stride) * height, 0);
    const tChannel& c0 = decoded.channels[0];
    const bool grey = decoded.channels.size() < 3;
    auto at = [&](size_t k, u32 x, u32 y) {
        const tChannel& c = decoded.channels[k];
        const u32 rx = (c0.width + c.width - 1) / c.width;
        const u32 ry = (c0.height + c.height - 1) / c.height;
        return To8(c.samples[size_t(y / ry) * c.width + x / rx], c);
    };
    for (u32 y = 0; y < c0.height && y < height; ++y)
        for (u32 x = 0; x < c0.width && x < stride; ++x) {
            const int32_t r = at(0, x, y);
            frame[size_t(y) * stride + x] =
                grey ? Rgb565(r, r, r) : Rgb565(r, at(1, x, y), at(2, x, y));
        }
    return frame;
}

// Samples of `bits` (unsigned) spread over their whole range.
std::vector<std::vector<int>> WideSamples(uint32_t width, uint32_t height, uint32_t components,
                                          uint32_t bits) {
    std::vector<std::vector<int>> samples = TestSamples(width, height, components);
    for (auto& component : samples)
        for (int& v : component)
            v = bits >= 8 ? v << (bits - 8) | v >> (16 - bits < 8 ? 16 - bits : 8)
                          : v >> (8 - bits);
    return samples;
}

tBytes LosslessOf(const std::vector<std::vector<int>>& samples, uint32_t width, uint32_t height,
                  uint32_t bits) {
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    return PeerEncode(samples, width, height, p, std::vector<uint32_t>(samples.size(), bits));
}

// Ordinary images, of any precision and sign, grey and RGB, raw and JP2, subsampled or
// not, convert into the 480 x 480 frame with the adapter's default arena.
TEST(FrameAdapter, OrdinaryImagesOfAnyPrecisionConvert) {
    struct tCase {
        std::string name;
        tBytes bytes;
    };
    const tCase cases[] = {
        {"p0_01.j2k (128 x 128 grey)", PublicStream("p0_01.j2k")},
        {"a1_mono.j2c (303 x 179 grey)", PublicStream("a1_mono.j2c")},
        {"128 x 128 grey", Lossless(128, 128, 1)},
        {"80 x 80 RGB", Lossless(80, 80, 3)},
        {"128 x 128 RGB", Lossless(128, 128, 3)},
        {"deep12_ict_lrcp.jp2 (256 x 256 RGB, 12 bits, irreversible)",
         CorpusStream("deep12_ict_lrcp.jp2")},
        {"100 x 90 grey, 12 bits", LosslessOf(WideSamples(100, 90, 1, 12), 100, 90, 12)},
        {"70 x 50 RGB, 16 bits", LosslessOf(WideSamples(70, 50, 3, 16), 70, 50, 16)},
        {"60 x 40 grey, 4 bits", LosslessOf(WideSamples(60, 40, 1, 4), 60, 40, 4)},
        {"raw_signed12.j2k", CorpusStream("raw_signed12.j2k")},
        {"raw_signed16_3c.jp2", CorpusStream("raw_signed16_3c.jp2")},
        {"raw_sub_2x2.j2k (chroma 2 x 2)", CorpusStream("raw_sub_2x2.j2k")},
        {"tiny_2x3_rgb.jp2", CorpusStream("tiny_2x3_rgb.jp2")},
    };
    J2kFrameDecoder decoder;
    ASSERT_TRUE(decoder.Usable());
    std::vector<u16> frame(480 * 480);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const tDecoded decoded = OursDecode(c.bytes);
        ASSERT_EQ(decoded.result, 0);
        std::fill(frame.begin(), frame.end(), u16(0xFFFF));
        EXPECT_TRUE(decoder.Decode(c.bytes.data(), u32(c.bytes.size()), 480, 480, frame.data()));
        EXPECT_EQ(decoder.LastResult(), 0);
        EXPECT_EQ(frame, ExpectedAnyFrame(decoded, 480, 480));
    }
}

class FrameAdapterTasks : public KernelFixture {};

// A low-priority task takes the adapter while an interrupt waits; the interrupt, let in
// once the lock is taken, readies a higher task that decodes through the same adapter: it
// runs at once, waits for the adapter's lock, and decodes once the first decode is done.
// Both frames exact.
TEST_F(FrameAdapterTasks, TwoTasksDecodingAtOnceAreSerialised) {
    J2kFrameDecoder decoder;
    ASSERT_TRUE(decoder.Usable());
    const tBytes lowImage = CorpusStream("levels_1.j2k"),
                 highImage = CorpusStream("tiny_2x3_rgb.jp2");
    const tDecoded lowDecoded = OursDecode(lowImage), highDecoded = OursDecode(highImage);
    ASSERT_EQ(lowDecoded.result, 0);
    ASSERT_EQ(highDecoded.result, 0);
    std::vector<u16> lowFrame(480 * 480, 0xFFFF), highFrame(480 * 480, 0xFFFF);
    std::atomic<bool> lowReady{false};
    tTask* high = Spawn(20, "H", [&] {
        // L's frame is cleared only after L has taken the adapter's lock.
        Log("H decodes, L's frame %s", lowFrame[0] == 0xFFFF ? "untouched" : "touched");
        const bool ok =
            decoder.Decode(highImage.data(), u32(highImage.size()), 480, 480, highFrame.data());
        Log("H done %d", ok ? 1 : 0);
    });
    tTask* low = Spawn(10, "L", [&] {
        Log("L decodes");
        lowReady.store(true);
        // Without a kernel call in between, the waiting interrupt is let in where the
        // adapter's lock has just been taken.
        while (!CpuInterruptPending())
            std::this_thread::yield();
        const bool ok =
            decoder.Decode(lowImage.data(), u32(lowImage.size()), 480, 480, lowFrame.data());
        Log("L done %d", ok ? 1 : 0);
    });
    StartFirstTask(low);
    while (!lowReady.load())
        std::this_thread::yield();
    AsInterrupt([&] { MakeTaskReady(high); });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"L decodes", "H decodes, L's frame untouched",
                                                  "H done 1", "L done 1"}));
    EXPECT_EQ(lowFrame, ExpectedFrame(lowDecoded, 480, 480));
    EXPECT_EQ(highFrame, ExpectedFrame(highDecoded, 480, 480));
}

} // namespace
