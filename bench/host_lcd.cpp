// The LCD compose: the unit's 4-bit screen through the 16-level palette into the window's
// 32-bit texture, against a plain copy of the same number of output bytes.
#include "ratio.h"

#include "host/display/screen_buffer.h"

#include <cstring>
#include <vector>

namespace {

struct tFixture {
    std::vector<u8> pixels = std::vector<u8>(kLcdFrameBytes);
    u32 palette[kLcdLevels];
    std::vector<u32> out = std::vector<u32>(size_t(kLcdWidth) * kLcdHeight);
    std::vector<u32> source = std::vector<u32>(size_t(kLcdWidth) * kLcdHeight);
    tFixture() {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = u8(i * 37 + (i >> 7));
        for (int i = 0; i < kLcdLevels; ++i) palette[i] = u32(i) * 0x111111u;
    }
};

void BM_LcdCompose(benchmark::State& state) {
    tFixture f;
    for (auto _ : state) {
        ComposeLcdArgb(f.pixels.data(), f.palette, f.out.data(), kLcdWidth);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(f.out.size() * 4));
}

void BM_MemcpyOutputBytes(benchmark::State& state) {
    tFixture f;
    for (auto _ : state) {
        std::memcpy(f.out.data(), f.source.data(), f.out.size() * 4);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(f.out.size() * 4));
}

} // namespace

BENCHMARK(BM_LcdCompose);
BENCHMARK(BM_MemcpyOutputBytes);

FF_BENCHMARK_MAIN({"lcd_compose", "BM_LcdCompose", "BM_MemcpyOutputBytes", "memcpy"})
