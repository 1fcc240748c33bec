// The frame adapter over the decoder.
#include "j2k/glue/frame_decoder.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace frame_decoder_test {

namespace {

// An 8 x 8 raw code-stream of one component of `precision` bits (signed when asked), one
// tile, no decomposition levels, one empty tile-part.
std::vector<u8> TinyCodestream(u8 precision = 8, bool isSigned = false, u8 components = 1) {
    std::vector<u8> s = {0xFF, 0x4F}; // SOC
    u16 lsiz = u16(38 + 3 * components);
    s.insert(s.end(), {0xFF, 0x51, u8(lsiz >> 8), u8(lsiz), 0, 0});
    for (u32 v : {8u, 8u, 0u, 0u, 8u, 8u, 0u, 0u}) {
        s.insert(s.end(), {u8(v >> 24), u8(v >> 16), u8(v >> 8), u8(v)});
    }
    s.insert(s.end(), {0, components});
    for (u8 c = 0; c < components; ++c) {
        s.insert(s.end(), {u8((precision - 1) | (isSigned ? 0x80 : 0)), 1, 1});
    }
    // COD: LRCP, 1 layer, no transform; 0 levels, 64 x 64 code-blocks, reversible.
    s.insert(s.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1});
    // QCD: no quantisation, 2 guard bits, one sub-band.
    s.insert(s.end(), {0xFF, 0x5C, 0, 4, 0x40, 0x40});
    // SOT of tile 0 (14 bytes with the SOD), SOD, EOC.
    s.insert(s.end(), {0xFF, 0x90, 0, 10, 0, 0, 0, 0, 0, 14, 0, 1});
    s.insert(s.end(), {0xFF, 0x93, 0xFF, 0xD9});
    return s;
}

// A frame of stride x height pixels between guard pixels, filled with stale pixels.
struct GuardedFrame {
    static constexpr u32 kGuard = 64;
    static constexpr u16 kStale = 0xFFFF, kSentinel = 0x5A5A;
    u32 stride, height;
    std::vector<u16> pixels;

    GuardedFrame(u32 s, u32 h)
        : stride(s), height(h), pixels(kGuard + size_t(s) * h + kGuard, kSentinel) {
        std::fill_n(Frame(), size_t(s) * h, kStale);
    }
    u16* Frame() { return pixels.data() + kGuard; }
    bool Cleared() {
        for (size_t i = 0; i < size_t(stride) * height; ++i) {
            if (Frame()[i] != 0) return false;
        }
        return true;
    }
    // The decoded 8 x 8 grey image (`level` in every channel; the empty tile's mid-grey,
    // 128, unless given) over the cleared frame.
    bool HoldsGreyImage(u8 level = 0x80) {
        const u16 grey = u16((level & 0xF8) << 8 | (level & 0xFC) << 3 | level >> 3);
        for (u32 y = 0; y < height; ++y) {
            for (u32 x = 0; x < stride; ++x) {
                const u16 expected = x < 8 && y < 8 ? grey : 0;
                if (Frame()[size_t(y) * stride + x] != expected) return false;
            }
        }
        return true;
    }
    bool GuardsIntact() const {
        for (u32 i = 0; i < kGuard; ++i) {
            if (pixels[i] != kSentinel || pixels[pixels.size() - 1 - i] != kSentinel) return false;
        }
        return true;
    }
};

} // namespace

TEST(J2kFrameDecoder, ClearsExactlyTheFrameItIsGiven) {
    J2kFrameDecoder decoder;
    ASSERT_TRUE(decoder.Usable());
    const std::vector<u8> image = TinyCodestream();
    // A frame smaller than the old fixed clearing, and one larger than it.
    for (auto [stride, height] : {std::pair{4u, 3u}, std::pair{400u, 300u}}) {
        SCOPED_TRACE(testing::Message() << stride << " x " << height);
        GuardedFrame f(stride, height);
        // The empty tile-part decodes to mid-grey; the rest of the frame is cleared.
        EXPECT_TRUE(decoder.Decode(image.data(), u32(image.size()), stride, height, f.Frame()));
        EXPECT_TRUE(f.HoldsGreyImage());
        EXPECT_TRUE(f.GuardsIntact());
    }
}

TEST(J2kFrameDecoder, BadInputOrFrameGivesFalse) {
    J2kFrameDecoder decoder;
    const std::vector<u8> image = TinyCodestream();
    const u8 garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    GuardedFrame f(4, 3);
    EXPECT_FALSE(decoder.Decode(garbage, sizeof garbage, 4, 3, f.Frame()));
    EXPECT_LT(decoder.LastResult(), 0);
    EXPECT_TRUE(f.Cleared());
    EXPECT_FALSE(decoder.Decode(nullptr, 0, 4, 3, f.Frame()));
    EXPECT_FALSE(decoder.Decode(image.data(), 20, 4, 3, f.Frame())); // cut in the header
    EXPECT_TRUE(f.GuardsIntact());

    // A null or empty frame touches nothing.
    GuardedFrame untouched(4, 3);
    EXPECT_FALSE(decoder.Decode(image.data(), u32(image.size()), 0, 3, untouched.Frame()));
    EXPECT_FALSE(decoder.Decode(image.data(), u32(image.size()), 4, 0, untouched.Frame()));
    EXPECT_FALSE(decoder.Decode(image.data(), u32(image.size()), 4, 3, nullptr));
    EXPECT_EQ(untouched.Frame()[0], GuardedFrame::kStale);
}

// Every precision and sign is drawn at 8 bits: the empty tile's mid-level (2^(P-1), or 0
// when signed) is 128 from 8 bits up and for signed samples; 4-bit 8 stretches to 136,
// 1-bit 1 to 255.
TEST(J2kFrameDecoder, DrawsChannelsOfAnyPrecisionAtEightBits) {
    J2kFrameDecoder decoder;
    GuardedFrame f(8, 8);
    struct Case {
        u8 precision;
        bool isSigned;
        u8 components;
        u8 level;
    } cases[] = {
        {8, false, 1, 128}, {8, false, 3, 128}, {8, false, 4, 128},  {12, false, 1, 128},
        {8, true, 1, 128},  {4, false, 1, 136}, {16, false, 3, 128}, {1, false, 1, 255},
        {16, true, 3, 128}, {32, false, 1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.precision) << " bits, signed " << c.isSigned
                                        << ", " << int(c.components) << " components");
        const std::vector<u8> image = TinyCodestream(c.precision, c.isSigned, c.components);
        EXPECT_TRUE(decoder.Decode(image.data(), u32(image.size()), 8, 8, f.Frame()));
        EXPECT_EQ(decoder.LastResult(), 0);
        EXPECT_TRUE(f.HoldsGreyImage(c.level));
    }
}

TEST(J2kFrameDecoder, DecodesWithoutTouchingTheHeapAndResetsItsArena) {
    J2kFrameDecoder decoder;
    const std::vector<u8> image = TinyCodestream();
    GuardedFrame f(8, 8);
    u32 before = HeapBytesInUse();
    for (int i = 0; i < 3; ++i) {
        decoder.Decode(image.data(), u32(image.size()), 8, 8, f.Frame());
        EXPECT_EQ(decoder.LastResult(), 0) << "decode " << i;
    }
    EXPECT_EQ(HeapBytesInUse(), before);

    // An arena too small for the handle: out of memory, and the next decode starts afresh.
    J2kFrameDecoder tiny(256);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(tiny.Decode(image.data(), u32(image.size()), 8, 8, f.Frame()));
        EXPECT_EQ(tiny.LastResult(), -1);
    }
}

TEST(J2kFrameDecoder, ConcurrentFirstCallsShareOneInstance) {
    // With the kernel lock live, as it is once several tasks run.
    SetKernelRunning();
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<J2kFrameDecoder*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            seen[t] = J2kFrameDecoder::Instance();
        });
    }
    for (std::thread& t : threads) t.join();
    ClearKernelRunningForTests();
    ASSERT_NE(seen[0], nullptr);
    for (J2kFrameDecoder* d : seen) EXPECT_EQ(d, seen[0]);
    EXPECT_EQ(J2kFrameDecoder::Instance(), seen[0]);
    EXPECT_TRUE(seen[0]->Usable());
}

} // namespace frame_decoder_test
