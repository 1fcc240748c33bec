// The canvas blits against pixman on the same bytes: 4-bit region copies at equal and
// differing nibble parities and 8-bit region copies against PIXMAN_OP_SRC between
// PIXMAN_a8 images holding the same bytes, and a 32 x 32 transparent icon drawn at 100
// places against PIXMAN_OP_OVER of it as PIXMAN_a8r8g8b8 (alpha 0 or 255).
#include "ratio.h"

#include "graphics/canvas/canvas.h"

#include <pixman.h>

#include <memory>
#include <vector>

namespace {

struct tCanvasDeleter {
    void operator()(tCanvas* c) const { delete c; }
};
using tCanvasPtr = std::unique_ptr<tCanvas, tCanvasDeleter>;

tCanvasPtr Filled(bool bpp8, u32 seed) {
    tCanvasPtr c(new tCanvas(480, 480, false, 0, bpp8));
    u8* p = c->PixelData();
    for (u32 i = 0; i < c->Bitmap().ByteCount(); ++i) p[i] = u8(i * 37 + seed + (i >> 9));
    return c;
}

// A copy of a w x h rectangle from (sx, 0) to (dx, 7).
struct tRect {
    i32 sx, dx, w, h;
};

// Our copies between two 480 x 480 canvases of one depth.
void Canvas(benchmark::State& state, bool bpp8, tRect r) {
    tCanvasPtr src = Filled(bpp8, 1);
    tCanvasPtr dst = Filled(bpp8, 2);
    for (auto _ : state) {
        dst->DrawCanvasRegion(r.sx, 0, r.w, r.h, r.dx, r.h == 480 ? 0 : 7, *src, 1);
        benchmark::ClobberMemory();
    }
}

// pixman: the same bytes as a8 images (a 4-bit row of 480 pixels is 240 a8 pixels).
void Pixman(benchmark::State& state, bool bpp8, tRect r) {
    const int div = bpp8 ? 1 : 2;
    const int width = 480 / div;
    std::vector<u32> a(size_t(width) * 480 / 4 + 480, 0x12345678u), b(a.size(), 0x9ABCDEF0u);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8, width, 480, a.data(), width);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8, width, 480, b.data(), width);
    const int w = (r.w + div - 1) / div;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, r.sx / div, 0, 0, 0,
                                 r.dx / div, r.h == 480 ? 0 : 7, w, r.h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// 100 places of a 32 x 32 icon over the screen.
std::vector<std::pair<i32, i32>> IconPlaces() {
    std::vector<std::pair<i32, i32>> places;
    for (i32 i = 0; i < 100; ++i) places.emplace_back((i * 97) % 440 + (i & 1), (i * 53) % 440);
    return places;
}

// Icon values: a disc of greys 4..15 with value 1 (transparent) around it, 2 and 3 inside.
u8 IconValue(i32 x, i32 y) {
    const i32 dx = x - 16, dy = y - 16;
    if (dx * dx + dy * dy > 15 * 15) return 1;
    return u8((x + y) % 14 + 2);
}

void CanvasIcon(benchmark::State& state, bool bpp8) {
    tCanvasPtr dst = Filled(bpp8, 3);
    dst->SetColorSlot(kSlotDraw, 15);
    dst->SetColorSlot(kSlotFill, 7);
    tByteMatrix icon;
    icon.SetLayout(32, 32, false);
    std::vector<u8> bytes(icon.ByteCount());
    icon.data.Assign(bytes.data()); // outside the arena: not counted
    for (i32 y = 0; y < 32; ++y)
        for (i32 x = 0; x < 32; ++x) icon.Put(x, y, IconValue(x, y));
    const auto places = IconPlaces();
    for (auto _ : state) {
        for (const auto& p : places) dst->DrawBitmap(p.first, p.second, icon, 15, true);
        benchmark::ClobberMemory();
    }
    icon.data.Reset();
}

void PixmanIcon(benchmark::State& state) {
    std::vector<u32> screen(480 * 480, 0xFF404040u), icon(32 * 32);
    for (i32 y = 0; y < 32; ++y)
        for (i32 x = 0; x < 32; ++x)
            icon[size_t(y * 32 + x)] = IconValue(x, y) == 1 ? 0u : 0xFF000000u | (IconValue(x, y) * 0x111111u);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 32, 32, icon.data(), 32 * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, 480, 480, screen.data(), 480 * 4);
    const auto places = IconPlaces();
    for (auto _ : state) {
        for (const auto& p : places)
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, p.first,
                                     p.second, 32, 32);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

#define FF_BLIT_CASE(label, bpp8, ...)                                                          \
    BENCHMARK_CAPTURE(Canvas, label, bpp8, tRect{__VA_ARGS__});                                 \
    BENCHMARK_CAPTURE(Pixman, label, bpp8, tRect{__VA_ARGS__})

// 4 bpp, equal parities (whole bytes) and differing ones (nibble shifts).
FF_BLIT_CASE(b4_same_480x480, false, 0, 0, 480, 480);
FF_BLIT_CASE(b4_shift_480x480, false, 1, 0, 479, 480);
FF_BLIT_CASE(b4_same_64x48_odd_x, false, 33, 101, 64, 48);
FF_BLIT_CASE(b4_shift_64x48_odd_x, false, 32, 101, 64, 48);
FF_BLIT_CASE(b4_same_1x480, false, 5, 7, 1, 480);
FF_BLIT_CASE(b4_same_480x1, false, 0, 0, 480, 1);
FF_BLIT_CASE(b4_shift_480x1, false, 1, 0, 479, 1);
// 8 bpp region copies.
FF_BLIT_CASE(b8_480x480, true, 0, 0, 480, 480);
FF_BLIT_CASE(b8_64x48_odd_x, true, 32, 101, 64, 48);
FF_BLIT_CASE(b8_1x480, true, 5, 7, 1, 480);
FF_BLIT_CASE(b8_480x1, true, 0, 0, 480, 1);
// The transparent icon.
BENCHMARK_CAPTURE(CanvasIcon, icon_4bpp, false);
BENCHMARK_CAPTURE(CanvasIcon, icon_8bpp, true);
BENCHMARK(PixmanIcon);

#define FF_BLIT_RATIO(label)                                                                    \
    ffbench::RatioSpec {                                                                        \
        "canvas_blit_" #label, "Canvas/" #label, "Pixman/" #label, "pixman_image_composite32"   \
    }

} // namespace

FF_BENCHMARK_MAIN_WORST("canvas_blit", FF_BLIT_RATIO(b4_same_480x480),
                        FF_BLIT_RATIO(b4_shift_480x480), FF_BLIT_RATIO(b4_same_64x48_odd_x),
                        FF_BLIT_RATIO(b4_shift_64x48_odd_x), FF_BLIT_RATIO(b4_same_1x480),
                        FF_BLIT_RATIO(b4_same_480x1), FF_BLIT_RATIO(b4_shift_480x1),
                        FF_BLIT_RATIO(b8_480x480), FF_BLIT_RATIO(b8_64x48_odd_x),
                        FF_BLIT_RATIO(b8_1x480), FF_BLIT_RATIO(b8_480x1),
                        (ffbench::RatioSpec{"canvas_blit_icon_4bpp", "CanvasIcon/icon_4bpp",
                                            "PixmanIcon", "pixman_image_composite32"}),
                        (ffbench::RatioSpec{"canvas_blit_icon_8bpp", "CanvasIcon/icon_8bpp",
                                            "PixmanIcon", "pixman_image_composite32"}))
