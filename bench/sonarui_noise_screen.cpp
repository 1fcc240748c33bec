// The sonar test's noise screen redrawn on a 480 x 480 canvas (grid, depth labels, one bar
// per column of a column with its bottom at half the range) against pixman filling the
// same 47 grid lines and 476 bars on a 480 x 480 a8 image: "ratio noise_screen <value> vs
// pixman_fill".
#include "control_canvas.h"
#include "lib/math/moving_average.h"
#include "ratio.h"
#include "sonarui/sonar_test/noise_screen.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr f32 kLowerDepth = 60.0f;

// Weak noise above the bottom at 30 feet, a strong echo fading below it.
const std::array<u8, kNoiseScreenSamples>& Column() {
    static const std::array<u8, kNoiseScreenSamples> column = [] {
        std::array<u8, kNoiseScreenSamples> c{};
        for (i32 i = 0; i < kNoiseScreenSamples; ++i)
            c[size_t(i)] = u8(i < kNoiseScreenSamples / 2 ? 4 + i % 7 : std::max(20, 250 - (i - kNoiseScreenSamples / 2) / 5));
        return c;
    }();
    return column;
}

void NoiseScreen(benchmark::State& state) {
    static tBenchCanvas canvas;
    tMovingAverage echo(250, 100.0f);
    for (auto _ : state) {
        DrawNoiseScreen(*canvas.stream, 0, 0, Column().data(), kLowerDepth, echo);
        benchmark::DoNotOptimize(echo.Sum());
    }
}

void PixmanNoiseScreen(benchmark::State& state) {
    static std::unique_ptr<u8[]> bits(new u8[480 * 480]());
    const int stride = 480 / 4;
    uint32_t* data = reinterpret_cast<uint32_t*>(bits.get());
    // The same bar heights, worked out once: the baseline fills, it does not resample.
    std::array<int, 476> heights{};
    for (int x = 2; x <= 477; ++x) {
        const int s = Column()[size_t(NoiseScreenSampleIndex(x, kLowerDepth))];
        heights[size_t(x - 2)] = kNoiseScreenHeight * std::min(2 * s, 255) / 256 + 1;
    }
    for (auto _ : state) {
        for (int x = 0; x <= 460; x += 20) pixman_fill(data, stride, 8, x, 29, 1, 449, 15);
        for (int y = 29; y <= 469; y += 20) pixman_fill(data, stride, 8, 2, y, 476, 1, 15);
        for (int x = 2; x <= 477; ++x) {
            const int h = heights[size_t(x - 2)];
            pixman_fill(data, stride, 8, x, 478 - h, 1, h, 0);
        }
        benchmark::DoNotOptimize(bits.get());
    }
}

} // namespace

BENCHMARK(NoiseScreen);
BENCHMARK(PixmanNoiseScreen);

FF_BENCHMARK_MAIN({"noise_screen", "NoiseScreen", "PixmanNoiseScreen", "pixman_fill"})
