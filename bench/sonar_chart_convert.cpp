// Converting a 480-row column of a derived chart view in place (TVG, gain, bands, colour
// map) against a plain 256-entry table lookup of the same strided bytes.
#include "ratio.h"

#include "sonar/stream/chart_stream.h"

#include <vector>

namespace {

constexpr i32 kWidth = 523; // a 480-column view and its margin
constexpr i32 kHeight = 505;
constexpr i32 kRows = 480;

std::vector<u8> Canvas() {
    std::vector<u8> pixels(size_t(kWidth) * kHeight);
    u32 seed = 12345;
    for (u8& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        p = u8(seed >> 24);
    }
    return pixels;
}

void BM_ChartConvert(benchmark::State& state) {
    std::vector<u8> pixels = Canvas();
    std::vector<u8> tvg(1920);
    for (i32 i = 0; i < 1920; ++i) tvg[size_t(i)] = u8(75 * (1920 - i) / 1920);
    tChartStream stream;
    stream.SetScale(93);
    stream.SetColourTable(0, tColourTables());
    tColumnConversion how;
    how.tvg = tvg.data();
    how.rowShift = 0;
    how.gain = 30;
    how.colourLine = 10;
    how.surfaceRow = 10;
    how.bottomRow = 300;
    how.hitThreshold = 200;
    i32 x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stream.ConvertColumn({pixels.data(), kWidth, kHeight, x, 7, kRows}, how));
        if (++x == kWidth) x = 0;
    }
}
BENCHMARK(BM_ChartConvert);

void BM_LutTransform(benchmark::State& state) {
    std::vector<u8> pixels = Canvas();
    u8 lut[256];
    for (i32 i = 0; i < 256; ++i) lut[i] = u8(188 + i / 4);
    i32 x = 0;
    for (auto _ : state) {
        u8* p = pixels.data() + size_t(7) * kWidth + size_t(x);
        for (i32 r = 0; r < kRows; ++r, p += kWidth) *p = lut[*p];
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        if (++x == kWidth) x = 0;
    }
}
BENCHMARK(BM_LutTransform);

} // namespace

FF_BENCHMARK_MAIN({"chart_convert", "BM_ChartConvert", "BM_LutTransform", "lut_transform"})
