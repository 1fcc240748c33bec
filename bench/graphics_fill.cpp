// Canvas fills (DrawBox style 0) on 4- and 8-bpp canvases against pixman_fill at 8 bpp
// over the same bytes: 480 x 480, 64 x 48 at an odd x, a column 1 x 480 and a row 480 x 1.
#include "graphics/canvas/canvas.h"
#include "ratio.h"

#include <pixman.h>

#include <memory>

namespace {

// One rectangle to fill, with its top-left corner and its size in pixels. Both sides read the same
// entry, so the areas they fill cannot drift apart.
struct tCase {
    const char* name;
    i32 x, y, w, h;
};
// The position in this table is the benchmark's argument, so the order is tied to the ranges
// registered below and to the numbers in the ratio list. A new or moved case means changing those
// as well.
constexpr tCase kCases[] = {
    {"full", 0, 0, 480, 480}, {"odd", 37, 101, 64, 48}, {"column", 17, 0, 1, 480},
    {"row", 0, 241, 480, 1},
};

// Creates each depth's canvas on first use and keeps it until the program ends. Our fills and
// pixman's therefore write to the same memory.
std::unique_ptr<tCanvas>& Canvas(bool bpp8) {
    static std::unique_ptr<tCanvas> canvases[2];
    auto& c = canvases[bpp8 ? 1 : 0];
    if (!c) c.reset(new tCanvas(480, 480, false, 0, bpp8));
    return c;
}

void CanvasFill(benchmark::State& state, bool bpp8) {
    const tCase& c = kCases[state.range(0)];
    tCanvas& canvas = *Canvas(bpp8);
    u8 value = 3;
    for (auto _ : state) {
        canvas.SetColorSlot(5, value++);
        // DrawBox takes the last column and row, not a size, hence the - 1: the odd case runs from
        // 37 to 100 for its 64 pixels.
        canvas.DrawBox(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, 0);
        benchmark::DoNotOptimize(canvas.PixelData());
    }
}

// The same rectangle's bytes of the canvas: at 4 bpp the bytes the pixels lie in, the
// 8-bit surface being the 4-bpp rows' bytes.
void PixmanFill(benchmark::State& state, bool bpp8) {
    const tCase& c = kCases[state.range(0)];
    tCanvas& canvas = *Canvas(bpp8);
    const tByteMatrix& b = canvas.Bitmap();
    const i32 x = bpp8 ? c.x : c.x / 2;
    // Rounds outwards to whole bytes, two pixels to each. For x 37 and width 64 this is 102 / 2 -
    // 37 / 2 = 51 - 18 = 33 bytes, which cover pixels 36 to 101.
    const i32 w = bpp8 ? c.w : (c.x + c.w + 1) / 2 - c.x / 2;
    u8 value = 3;
    for (auto _ : state) {
        // pixman_fill counts its stride in 32-bit words, hence the division by 4.
        pixman_fill(reinterpret_cast<uint32_t*>(canvas.PixelData()), int(b.stride / 4), 8, x,
                    c.y, w, c.h, value++);
        benchmark::DoNotOptimize(canvas.PixelData());
    }
}

void CanvasFill4(benchmark::State& s) { CanvasFill(s, false); }
void CanvasFill8(benchmark::State& s) { CanvasFill(s, true); }
void PixmanFill4(benchmark::State& s) { PixmanFill(s, false); }
void PixmanFill8(benchmark::State& s) { PixmanFill(s, true); }

// The sum over all cases and both depths, ours and pixman's.
void CanvasFillAll(benchmark::State& state) {
    for (auto _ : state) {
        for (bool bpp8 : {false, true}) {
            tCanvas& canvas = *Canvas(bpp8);
            for (const tCase& c : kCases)
                canvas.DrawBox(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, 0);
            benchmark::DoNotOptimize(canvas.PixelData());
        }
    }
}
void PixmanFillAll(benchmark::State& state) {
    for (auto _ : state) {
        for (bool bpp8 : {false, true}) {
            tCanvas& canvas = *Canvas(bpp8);
            const int stride = int(canvas.Bitmap().stride / 4);
            for (const tCase& c : kCases) {
                // The same byte rounding as in PixmanFill; the two must stay alike for the sum to
                // match the single cases.
                const i32 x = bpp8 ? c.x : c.x / 2;
                const i32 w = bpp8 ? c.w : (c.x + c.w + 1) / 2 - c.x / 2;
                pixman_fill(reinterpret_cast<uint32_t*>(canvas.PixelData()), stride, 8, x, c.y, w,
                            c.h, 5);
            }
            benchmark::DoNotOptimize(canvas.PixelData());
        }
    }
}

} // namespace

// DenseRange includes both ends, so 0 to 3 runs all four cases.
BENCHMARK(CanvasFill4)->DenseRange(0, 3);
BENCHMARK(PixmanFill4)->DenseRange(0, 3);
BENCHMARK(CanvasFill8)->DenseRange(0, 3);
BENCHMARK(PixmanFill8)->DenseRange(0, 3);
BENCHMARK(CanvasFillAll);
BENCHMARK(PixmanFillAll);

// Google Benchmark names a run by its function and argument, so "CanvasFill4/1" is the odd
// rectangle at 4 bpp.
FF_BENCHMARK_MAIN({"canvas_fill", "CanvasFillAll", "PixmanFillAll", "pixman_fill"},
                  {"canvas_fill_4bpp_full", "CanvasFill4/0", "PixmanFill4/0", "pixman_fill"},
                  {"canvas_fill_4bpp_odd", "CanvasFill4/1", "PixmanFill4/1", "pixman_fill"},
                  {"canvas_fill_4bpp_column", "CanvasFill4/2", "PixmanFill4/2", "pixman_fill"},
                  {"canvas_fill_4bpp_row", "CanvasFill4/3", "PixmanFill4/3", "pixman_fill"},
                  {"canvas_fill_8bpp_full", "CanvasFill8/0", "PixmanFill8/0", "pixman_fill"},
                  {"canvas_fill_8bpp_odd", "CanvasFill8/1", "PixmanFill8/1", "pixman_fill"},
                  {"canvas_fill_8bpp_column", "CanvasFill8/2", "PixmanFill8/2", "pixman_fill"},
                  {"canvas_fill_8bpp_row", "CanvasFill8/3", "PixmanFill8/3", "pixman_fill"})
