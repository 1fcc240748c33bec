// Every blit with extreme arguments on small 4- and 8-bpp canvases: nothing is written
// outside the clip rectangle (clipped operations) or the bitmap (the others: the spare
// nibble of odd 4-bpp rows and the slack of the pixel block behind the last row serve as
// guard bands; the asan preset also watches the arena), and nothing divides by zero,
// overflows or hangs.
#include "blit_support.h"
#include "graphics/images/image_group.h"
#include "kernel/heap.h"

#include <climits>
#include <functional>
#include <vector>

namespace {

// Draws each operation of a table with every triple (a, b, k) from this list, 14 x 14 x 14 = 2744
// calls per case, at both depths. The fixture owns the sources and puts one image in a group for
// the calls that draw by group; Cases wraps each operation in a lambda that spreads the three
// numbers over its positions, sizes and ratios. The test refills a 7 x 5 canvas before each call
// and afterwards looks for damage where the operation may not write. A case marked as clipped has
// its pixels outside the clip checked as well as the guards.
constexpr i32 kExtremes[] = {INT_MIN, INT_MIN + 1, -70000, -9, -1, 0, 1, 3, 6, 7, 470, 65535,
                             INT_MAX - 1, INT_MAX};
constexpr u32 kGroup = 11;
constexpr u8 kGuard = 0x5A;

// The lambdas hold the fixture's this pointer or a reference to the second canvas, so a case is
// usable only while both live.
struct tBlitCase {
    const char* name;
    bool clipped; // writes only inside the clip rectangle
    std::function<void(tCanvas&, i32, i32, i32)> draw;
};

class BlitExtremes : public GraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
    // Lends image4_ to the group as its only image, so that the calls drawing from the selected
    // group have something to draw.
    void SetUp() override {
        GraphicsTest::SetUp();
        tImageGroup& g = *ImageGroupAt(kGroup);
        ASSERT_TRUE(g.images.Allocate(1));
        g.imageCount = 1;
        g.images.At(0)->rendered = image4_;
    }
    void TearDown() override {
        // The group lies outside this fixture, so the reference SetUp put there is given up before
        // the base class tears down.
        ImageGroupAt(kGroup)->images.Reset();
        ImageGroupAt(kGroup)->imageCount = 0;
        GraphicsTest::TearDown();
    }

    tByteMatrixRef image4_ = BitmapOf(5, 3, false, [](i32 x, i32 y) { return (x + y) % 16; });
    // Width 5 is odd, so the 4-bpp image ends its rows in half a byte. The 8-bit values run from
    // 200 to 206, beyond what a nibble holds.
    tByteMatrixRef image8_ = BitmapOf(5, 3, true, [](i32 x, i32 y) { return 200 + x + y; });
    // With the transparent flag 254 paints the draw colour, so all 24 bytes write.
    std::vector<u8> raw_ = std::vector<u8>(6 * 4, 254);
    // Two rows of three. The second starts with 255, which ends the row for the runs but is only a
    // hole for the mask.
    std::vector<u8> runs_ = {1, 2, 3, 255, 4, 5};
    u8 map_[256] = {};

    std::vector<tBlitCase> Cases(const tCanvas& other) {
        const u8* const maps[4] = {map_, map_, map_, map_};
        return {
            {"DrawBitmap plain", true, [this](tCanvas& c, i32 a, i32 b, i32) { c.DrawBitmap(a, b, *image4_, 0, false); }},
            {"DrawBitmap 8-bit", true, [this](tCanvas& c, i32 a, i32 b, i32) { c.DrawBitmap(a, b, *image8_, 0, false); }},
            {"DrawBitmap transparent", true, [this](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawBitmap(a, b, *image4_, u8(k), true); }},
            {"DrawImage halo", true, [](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawImage(a, b, k & 1 ? 0 : 10000, true, true); }},
            {"DrawImageWrapped", false, [](tCanvas& c, i32 a, i32 b, i32) { c.DrawImageWrapped(a, b, 0); }},
            {"DrawRawImage", false, [this](tCanvas& c, i32 a, i32 b, i32) { c.DrawRawImage(a, b, raw_.data(), 6, 4, true); }},
            {"DrawMirroredRuns", false, [this, maps](tCanvas& c, i32 a, i32 b, i32) { c.DrawMirroredRuns(a, b, runs_.data(), 3, 2, maps); }},
            {"DrawMirroredMask", true, [this, maps](tCanvas& c, i32 a, i32 b, i32) { c.DrawMirroredMask(a, b, runs_.data(), 3, 2, maps); }},
            {"DrawCanvasRegion", false, [&other](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawCanvasRegion(a, b, k, k, b, a, other, 1); }},
            {"DrawCanvasRegion zoom", false, [&other](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawCanvasRegion(a, b, 9, 9, k, a, other, k); }},
            {"DrawCanvasRegion self", false, [](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawCanvasRegion(a, b, k, 3, b, k, c, 1); }},
            {"DrawBitmapHandle", true, [this](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawBitmapHandle(a, b, *image4_, k, b, k, a, k & 1); }},
            {"ScrollRegion", false, [](tCanvas& c, i32 a, i32 b, i32 k) { c.ScrollRegion(a, b, k, k, b, a); }},
            {"ScrollRegion sideways", false, [](tCanvas& c, i32 a, i32 b, i32 k) { c.ScrollRegion(1, 0, a, 9, k, b); }},
            {"StretchRows", true, [this](tCanvas& c, i32 a, i32 b, i32 k) { c.StretchRows(a, b, *image8_, k, a, k, k, k, b); }},
            {"DrawBitmapScaled", true, [this](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawBitmapScaled(k, a, b, k, a, b, k, a, *image4_); }},
            {"DrawBitmapScaled 2", true, [this](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawBitmapScaled(0, 0, 5, 3, a, b, k, k, *image8_); }},
            {"DrawBitmapShrunk", true, [this](tCanvas& c, i32 a, i32 b, i32 k) { c.DrawBitmapShrunk(a, b, *image4_, k); }},
            {"ZoomRows", false, [](tCanvas& c, i32 a, i32 b, i32 k) { c.ZoomRows(a, b, k, a); }},
        };
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, BlitExtremes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Bpp8" : "Bpp4"; });

TEST_P(BlitExtremes, NothingIsWrittenOutsideTheClipOrTheBitmap) {
    const bool deep = GetParam();
    // The source canvas has the opposite depth, so region copies from it convert their values; the
    // self case covers equal depths.
    tBlitCanvas other = BlitCanvas(4, 3, !deep, 3);
    for (i32 i = 0; i < 256; ++i) map_[i] = u8(i);
    for (const tBlitCase& c : Cases(*other)) {
        SCOPED_TRACE(c.name);
        tBlitCanvas canvas = BlitCanvas(7, 5, deep, 0);
        // Both corners are inclusive: columns 1 to 5 and rows 1 to 3 may change, which leaves a
        // border one pixel wide on each side.
        canvas->SetClipRect(1, 1, 5, 3);
        // The slot colours differ from the background 1, so a stray write in any of them shows.
        canvas->SetColorSlot(kSlotDraw, 9);
        canvas->SetColorSlot(kSlotFill, 10);
        canvas->SetColorSlot(kSlotHalo, 11);
        canvas->SelectImageGroup(kGroup);
        u8* data = canvas->PixelData();
        const u32 bytes = canvas->Bitmap().ByteCount();
        const size_t usable = MemUsableSize(data);
        // Without slack behind the pixels the guard loops would run over nothing and pass.
        ASSERT_GT(usable, size_t(bytes));
#ifndef FF_ASAN
        // Filled once per case: the first damaged byte ends the test, so the guards are still
        // whole at each later call.
        for (size_t i = bytes; i < usable; ++i) data[i] = kGuard; // poisoned under asan
#endif
        for (i32 a : kExtremes)
            for (i32 b : kExtremes)
                for (i32 k : kExtremes) {
                    // Undoes the previous call's drawing. The check expects 1 outside the clip
                    // too, so this fill has to cover the border.
                    for (i32 y = 0; y < 5; ++y)
                        for (i32 x = 0; x < 7; ++x) canvas->PutPixel(x, y, 1);
                    // Seven nibbles take 3.5 of the row's 4 bytes: byte 3 holds pixel 6 in its
                    // high nibble and the spare in its low one.
                    if (!deep)
                        for (i32 y = 0; y < 5; ++y) data[y * 4 + 3] = 0x11; // spare nibble 1 too
                    c.draw(*canvas, a, b, k);
                    // Gathers all checks into one flag, so each call costs a single assertion.
                    bool ok = true;
                    for (i32 y = 0; y < 5 && ok; ++y)
                        for (i32 x = 0; x < 7 && ok; ++x)
                            if (c.clipped && !canvas->GetClipRect().Contains(x, y))
                                ok = canvas->GetPixel(x, y) == 1;
                    // Only the low nibble is compared, since the high one is pixel 6, which an
                    // unclipped operation may change.
                    if (!deep)
                        for (i32 y = 0; y < 5; ++y) ok = ok && (data[y * 4 + 3] & 0x0F) == 1;
#ifndef FF_ASAN
                    for (size_t i = bytes; i < usable; ++i) ok = ok && data[i] == kGuard;
#endif
                    ASSERT_TRUE(ok) << "arguments " << a << ", " << b << ", " << k;
                }
    }
}

} // namespace
