// Lines, spans and curves at extreme coordinates on a small canvas inside a guard band:
// the canvas holds the start of the shared screen-canvas buffer, whose remaining bytes
// are the band; the spare nibble that ends each row of an odd 4-bpp width is a band too.
// Clipped operations keep outside the clip rectangle untouched. Nothing may hang
// (ASan also watches the bytes before the buffer).
#include "lines_sheet.h"

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using CanvasExtremes = GraphicsTest;

// Odd, so at 4 bpp a row fills three bytes and half of a fourth, and the other half is the spare
// nibble.
constexpr i32 kW = 7;
constexpr i32 kH = 5;
// The low half, 5, guards the spare nibbles. It differs from the colors the test draws with (9, 10
// and 11 from the slots, 3 and 4 passed directly), so a stray write changes it.
constexpr u8 kBand = 0xA5;
constexpr i32 kMaxR = tCanvas::kMaxCurveRadius;

// Both ends of the int range, where adding or subtracting one may overflow, then -1 just outside,
// 0 and 3 inside, and 6, which is the last column but already below the last row, 4.
const i32 kCoords[] = {INT_MIN, INT_MIN + 1, -1, 0, 3, 6, INT_MAX - 1, INT_MAX};
// A shorter list, because every centre is combined with all the styles and radii.
const i32 kCentres[] = {INT_MIN, -1, 3, INT_MAX};

// Owns the canvas and knows where its bitmap ends. The order of use is Clear, one drawing call,
// Intact; WholeBandIntact is for the end, as it scans the whole buffer.
class tGuardedCanvas {
public:
    explicit tGuardedCanvas(bool bpp8)
        : canvas_(new tCanvas(kW, kH, false, kCanvasSharedScreen, bpp8)) {
        bytes_ = canvas_->Bitmap().ByteCount();
        // Fills everything after the bitmap up to the end of the shared buffer. Clear doesn't
        // restore this part, so damage stays visible until the final check.
        std::memset(canvas_->PixelData() + bytes_, kBand, kSharedCanvasBytes - bytes_);
        // All three slot colors are non-zero, so drawing on the cleared pixels leaves a trace that
        // Intact can see.
        canvas_->SetColorSlot(kSlotDraw, 9);
        canvas_->SetColorSlot(kSlotFill, 10);
        canvas_->SetColorSlot(kSlotDashGap, 11);
        // The pattern mixes set and clear bits, so dashed drawing goes through both its dash and
        // its gap steps.
        canvas_->SetDashPattern(0b0110, 4);
        Clear();
    }
    tCanvas& operator*() { return *canvas_; }
    tCanvas* operator->() { return canvas_.get(); }

    // Pixels 0, the clip a rectangle inside the bitmap; spare nibbles hold the band.
    void Clear() {
        // This also wipes the spare nibbles, so they have to be set again after it.
        std::memset(canvas_->PixelData(), 0, bytes_);
        if (!canvas_->Is8bpp()) {
            // Byte kW / 2 = 3 of a row holds pixel 6 in its high half and the spare nibble in its
            // low half. Writing the whole byte leaves the pixel at 0.
            for (i32 y = 0; y < kH; ++y)
                canvas_->PixelData()[y * canvas_->Bitmap().stride + kW / 2] = kBand & 0x0F;
        }
        // Leaves pixels outside the clip on every side, so a clipped operation that goes too far
        // in any direction hits one of them.
        canvas_->SetClipRect(1, 1, 5, 3);
    }

    // The band right after the bitmap and the spare nibbles; with `clipped`, the pixels
    // outside the clip rectangle too.
    ::testing::AssertionResult Intact(bool clipped) {
        // Looks at only the first 256 band bytes, since it runs after every call; a write further
        // away is left for WholeBandIntact to find.
        const u8* p = canvas_->PixelData();
        for (u32 i = bytes_; i < bytes_ + 256; ++i)
            if (p[i] != kBand) return ::testing::AssertionFailure() << "band byte " << i - bytes_;
        if (!canvas_->Is8bpp()) {
            for (i32 y = 0; y < kH; ++y)
                if ((p[y * canvas_->Bitmap().stride + kW / 2] & 0x0F) != (kBand & 0x0F))
                    return ::testing::AssertionFailure() << "spare nibble of row " << y;
        }
        // Clear set every pixel to 0, so a non-zero one outside the clip was drawn by the call
        // under test.
        if (clipped) {
            const tClipRect c = canvas_->GetClipRect();
            for (i32 y = 0; y < kH; ++y)
                for (i32 x = 0; x < kW; ++x)
                    if (!c.Contains(x, y) && canvas_->GetPixel(x, y) != 0)
                        return ::testing::AssertionFailure() << "outside the clip at " << x << ","
                                                             << y;
        }
        return ::testing::AssertionSuccess();
    }

    // Reads the whole rest of the shared buffer. It covers all the calls made on this canvas, but
    // can't tell which of them did the damage.
    bool WholeBandIntact() const {
        const u8* p = canvas_->PixelData();
        for (u32 i = bytes_; i < kSharedCanvasBytes; ++i)
            if (p[i] != kBand) return false;
        return true;
    }

private:
    tCanvasPtr canvas_;
    u32 bytes_ = 0;
};

// Runs each call on a cleared canvas and checks the bands after it.
void Check(tGuardedCanvas& g, bool clipped, const std::function<void(tCanvas&)>& call,
         const char* what) {
    // Each call starts from the same cleared bitmap, so marks left by one call aren't blamed on
    // the next. `clipped` says whether the operation must also respect the clip or just the
    // bitmap. A failed ASSERT ends only this function, and the loops go on.
    g.Clear();
    call(*g);
    ASSERT_TRUE(g.Intact(clipped)) << what;
}

// Nested loops reuse the coordinate list for each argument, so four-argument operations see all 8
// * 8 * 8 * 8 = 4096 combinations at each depth. Finishing at all is part of the result: a walk
// that steps pixel by pixel between the int limits would hardly end.
TEST_F(CanvasExtremes, NoWriteOutsideAndNoHang) {
    for (const bool bpp8 : {false, true}) {
        SCOPED_TRACE(bpp8 ? "8 bpp" : "4 bpp");
        // Built anew for each depth; the one before is destroyed at the end of its loop pass, so
        // only one guarded canvas uses the shared buffer at a time.
        tGuardedCanvas g(bpp8);
        for (const i32 a : kCoords)
            for (const i32 b : kCoords) {
                SCOPED_TRACE(::testing::Message() << a << ", " << b);
                Check(g, true, [&](tCanvas& c) { c.SetPixel(a, b); }, "SetPixel");
                Check(g, true, [&](tCanvas& c) { c.PlotDashed(a, b); }, "PlotDashed");
                Check(g, true, [&](tCanvas& c) { c.PlotBlock(a, b); }, "PlotBlock");
                // Passed with false, like the raw lines and FillRectBounds below: these may draw
                // outside the clip but not outside the bitmap.
                Check(g, false, [&](tCanvas& c) { c.PlotDashStep(a, b); }, "PlotDashStep");
                for (const i32 e : kCoords) {
                    Check(g, false, [&](tCanvas& c) { c.DrawHLineRaw(a, b, e); }, "DrawHLineRaw");
                    Check(g, false, [&](tCanvas& c) { c.DrawVLineRaw(a, b, e); }, "DrawVLineRaw");
                    Check(g, true, [&](tCanvas& c) { c.DrawHLine(a, b, e); }, "DrawHLine");
                    Check(g, true, [&](tCanvas& c) { c.DrawVLine(a, b, e); }, "DrawVLine");
                    Check(g, true, [&](tCanvas& c) { c.DrawHLineColor(a, b, e, 3, 0); },
                        "DrawHLineColor");
                    for (const i32 f : kCoords) {
                        Check(g, false, [&](tCanvas& c) { c.FillRectBounds(a, b, e, f, 4, 0); },
                            "FillRectBounds");
                        Check(g, true,
                            [&](tCanvas& c) {
                                // Copies, because ClipLine moves the end points in place and the
                                // loop values are needed again.
                                i32 x0 = a, y0 = b, x1 = e, y1 = f;
                                // Asked before ClipLine changes the points, so that both answers
                                // are about the same line.
                                const bool meets = c.LineMeetsClip(x0, y0, x1, y1);
                                if (c.ClipLine(x0, y0, x1, y1)) {
                                    // Checked in one direction only: a line that ClipLine keeps
                                    // must be reported as meeting the clip, while a reported line
                                    // that ClipLine drops isn't treated as an error.
                                    EXPECT_TRUE(meets);
                                    EXPECT_TRUE(c.GetClipRect().Contains(x0, y0));
                                    EXPECT_TRUE(c.GetClipRect().Contains(x1, y1));
                                }
                            },
                            "ClipLine");
                        // Runs from a negative style up to 7, each one with clipping and without;
                        // the unclipped form is held only to the bitmap.
                        for (i32 style = -1; style <= 7; ++style) {
                            Check(g, true,
                                [&](tCanvas& c) { c.DrawLine(a, b, e, f, style, true, 0); },
                                "clipped DrawLine");
                            Check(g, false,
                                [&](tCanvas& c) { c.DrawLine(a, b, e, f, style, false, 0); },
                                "unclipped DrawLine");
                        }
                    }
                }
            }
        // Negative radii, 0, one pixel, a radius as wide as the canvas, and both sides of the
        // limit: kMaxR is the largest radius that draws, kMaxR + 1 is already refused.
        const i32 radii[] = {INT_MIN, -1, 0, 1, 7, 100000, kMaxR, kMaxR + 1, INT_MAX};
        const i32 ellipseRadii[] = {-1, 0, 7, kMaxR, kMaxR + 1, INT_MAX};
        for (const i32 cx : kCentres)
            for (const i32 cy : kCentres)
                for (i32 style = -1; style <= 8; ++style) {
                    SCOPED_TRACE(::testing::Message() << cx << ", " << cy << " style " << style);
                    for (const i32 r : radii)
                        Check(g, true, [&](tCanvas& c) { c.DrawCircle(cx, cy, r, style); },
                            "DrawCircle");
                    for (const i32 rx : ellipseRadii)
                        for (const i32 ry : ellipseRadii)
                            Check(g, true,
                                [&](tCanvas& c) { c.DrawEllipse(cx, cy, rx, ry, style); },
                                "DrawEllipse");
                }
        // Made once per depth, after the last call, to catch writes beyond the 256 bytes that
        // Intact looks at.
        EXPECT_TRUE(g.WholeBandIntact());
    }
}

} // namespace
