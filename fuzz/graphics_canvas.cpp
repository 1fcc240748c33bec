// Canvas calls with extreme arguments on a small 4- or 8-bpp canvas: the input gives the
// canvas's size and depth, small source bitmaps of both depths, a second canvas, an image
// group made of its own images, and then a list of operations of every family (state,
// pixels, lines, circles, ellipses, boxes, shapes, curves, every blit) whose arguments are
// drawn from a table of extremes or taken raw. After every operation:
//  - the spare nibble that ends each row of an odd-width 4-bpp canvas is untouched;
//  - the operations that honour the clip rectangle changed no pixel outside it;
//  - the sources (the second canvas, the bitmaps) are unchanged;
//  - (without ASan) the slack of the pixel block behind the last row is untouched; with
//    ASan the heap arena's poisoning watches it, and every other buffer handed over.
// At the end no block of the heap arena is left behind. The work of one input is bounded
// (operations, sizes, counts), so no input hangs.
#include "fuzz/fuzz_input.h"
#include "graphics/canvas/canvas.h"
#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/image_loader.h"
#include "graphics/server/graphics_server.h"
#include "kernel/heap.h"
#include "kernel/trace.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Decodes an input into a scene and a list of canvas calls, and checks memory and pixels around
// each call. Exercise reads the sizes and pattern values first, builds the bitmaps, image groups
// and two watched canvases from them, and hands them to a tSession, whose Run alternates a
// snapshot, one Operation and the comparisons. All parts draw from one tReader, so the order of
// reads is the input format: moving a read changes what every later byte means. The canvases and
// groups must be gone before the entry point compares the heap with its baseline.
constexpr i32 kMaxSide = 40;
constexpr i32 kMaxSourceSide = 12;
constexpr i32 kMaxOperations = 48;
constexpr i32 kFuzzGroup = 97;      // images made from the input
constexpr i32 kFuzzColorGroup = 98; // colour-id images made from the input
constexpr u8 kSpareMark = 0x0A;
// Only builds without FF_ASAN refer to this mark, so the others would warn about it.
[[maybe_unused]] constexpr u8 kSlackMark = 0x5A;

// The input, with arguments drawn from the extremes of the canvas at hand.
class tReader : public tFuzzInput {
public:
    using tFuzzInput::tFuzzInput;

    // An argument: one of the extremes, a small number, or four raw bytes.
    i32 Arg() {
        // Half of the byte values pick from the table: with its 33 entries, byte 17 gives w - 1
        // and byte 50 gives the same. Bytes from 0xF0 up are followed by four more, the first the
        // most significant. Once the input has ended Byte() returns 0, so every further argument
        // is the table's first entry, INT_MIN.
        const u8 b = Byte();
        if (b < 0x80) return extremes_[b % extremes_.size()];
        if (b < 0xF0) return i32(b) - 0xA0; // -32..79
        return i32(Raw());
    }

    // Call this before the first Arg() that should see the canvas's edges. Arg() takes its index
    // modulo the table's size, so adding or moving an entry changes what saved inputs do.
    void SetExtremes(i32 w, i32 h) {
        extremes_ = {INT_MIN, INT_MIN + 1, -65536, -65535, -32769,      -32768, -9,  -2,    -1,
                     0,       1,           2,      3,      7,           8,      15,  16,    w - 1,
                     w,       w + 1,       h - 1,  h,      h + 1,       255,    256, 32767, 32768,
                     65535,   65536,       262144, 262145, INT_MAX - 1, INT_MAX};
    }

private:
    // Starts with one entry so that Arg() never divides by zero before SetExtremes.
    std::vector<i32> extremes_{0};
};

// Eight values from the input (palette indices, transparency, image values 1-3 ...) that
// fill the sources in a pattern.
struct tValues {
    // The steps 3 and 5 share no factor with 8, so any eight neighbours in a row or column use all
    // eight values. With seed 4, the pixel at (2, 1) takes index (6 + 5 + 4) % 8 = 7.
    u8 v[8];
    u8 seed;
    u8 At(i32 x, i32 y) const { return v[u32(x * 3 + y * 5 + seed) % 8]; }
};

// The returned reference owns the matrix. If an allocation fails it is empty or has no pixels, so
// the caller must test both before use.
tByteMatrixRef MakeBitmap(i32 w, i32 h, bool bpp8, const tValues& values) {
    tByteMatrixRef ref;
    auto* m = new tByteMatrix;
    if (!m) return ref;
    ref.Assign(m);
    m->SetLayout(w, h, bpp8);
    m->data.Assign(static_cast<u8*>(MemAlloc(m->ByteCount())));
    if (!m->HasPixels()) return ref;
    // 0x0A * 0x11 is 0xAA, the mark in both nibbles. The loop below then overwrites every pixel,
    // which leaves the mark only in the spare nibbles.
    std::memset(m->data.Get(), kSpareMark * 0x11, m->ByteCount());
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x)
            m->Put(x, y, values.At(x, y));
    return ref;
}

// A canvas with its spare nibbles marked and the slack behind its pixels filled.
struct tWatchedCanvas {
    // Owned and deleted by the destructor, so this struct is passed by reference and must not be
    // copied.
    tCanvas* canvas = nullptr;
    u32 bytes = 0;
    // Size of the heap block behind the pixels, which may be larger than `bytes`. The slack is the
    // range from `bytes` up to here.
    size_t usable = 0;

    // The order matters: the fill marks whole bytes, so it has to come before the pixels are put.
    // The slack is written only without ASan, where it is ordinary memory; a poisoned byte would
    // be reported as soon as it was touched.
    tWatchedCanvas(i32 w, i32 h, bool bpp8, const tValues& values) {
        canvas = new tCanvas(w, h, false, 0, bpp8);
        Check(canvas && !canvas->IsUnusable());
        u8* data = canvas->PixelData();
        bytes = canvas->Bitmap().ByteCount();
        usable = MemUsableSize(data);
        Check(usable >= bytes);
        std::memset(data, kSpareMark * 0x11, bytes);
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x)
                canvas->PutPixel(x, y, values.At(x, y));
#ifndef FF_ASAN
        for (size_t i = bytes; i < usable; ++i)
            data[i] = kSlackMark; // poisoned under ASan
#endif
    }
    ~tWatchedCanvas() {
        delete canvas;
    }

    // Two pixels share a byte at 4 bpp, so only an odd width leaves half a byte over. A row of 5
    // pixels takes 3 bytes, and the low nibble of the third is the spare one that CheckBands looks
    // at.
    bool OddNibbleRows() const {
        return !canvas->Is8bpp() && (canvas->Width() & 1) != 0;
    }

    // The spare nibbles and the slack.
    void CheckBands() const {
        const u8* data = canvas->PixelData();
        if (OddNibbleRows()) {
            const u32 stride = canvas->Bitmap().stride;
            for (i32 y = 0; y < canvas->Height(); ++y)
                Check((data[u32(y) * stride + stride - 1] & 0x0F) == kSpareMark);
        }
#ifndef FF_ASAN
        for (size_t i = bytes; i < usable; ++i)
            Check(data[i] == kSlackMark);
#endif
    }
};

// Which operations keep to the clip rectangle.
enum class tBound { Clip, Bitmap };

// Holds references to everything but its own tables and snapshot, so the reader, canvases, bitmaps
// and values must outlive it. `c_` is the canvas under test and the only one drawn on; the second
// canvas and the bitmaps are const here and serve as sources.
class tSession {
public:
    tSession(tReader& in, tWatchedCanvas& main, tWatchedCanvas& other, const tByteMatrix& src4,
             const tByteMatrix& src8, const tValues& values)
        : in_(in), main_(main), c_(*main.canvas), other_(*other.canvas), src4_(src4), src8_(src8),
          values_(values) {
        // Four lookup tables for DrawMirroredRuns. The factors 1, 3, 5 and 7 are odd, so each
        // table holds every byte value once. For q = 1 and v[1] = 10, entry 100 is 310 cut to
        // eight bits, 54.
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i < 256; ++i)
                maps_[q][i] = u8(i * (2 * q + 1) + values.v[q]);
    }

    // The sources are copied once, since they must stay the same throughout, while the canvas
    // under test is copied again before each operation. Checking after every single operation
    // makes a failure point at the call that caused it. The loop ends after 48 operations or when
    // the input is used up.
    void Run() {
        const std::vector<u8> other(other_.PixelData(),
                                    other_.PixelData() + other_.Bitmap().ByteCount());
        const std::vector<u8> src4(src4_.data.Get(), src4_.data.Get() + src4_.ByteCount());
        const std::vector<u8> src8(src8_.data.Get(), src8_.data.Get() + src8_.ByteCount());
        for (i32 k = 0; k < kMaxOperations && !in_.AtEnd(); ++k) {
            const u8* data = c_.PixelData();
            before_.assign(data, data + main_.bytes);
            // Read before the operation, because that is the rectangle the drawing has to respect.
            // Operations that change the rectangle return Bitmap, so they are not measured against
            // the old one.
            const tClipRect clip = c_.GetClipRect();
            const tBound bound = Operation(in_.Byte());
            main_.CheckBands();
            if (bound == tBound::Clip) CheckOutsideClip(clip);
            Check(std::memcmp(other.data(), other_.PixelData(), other.size()) == 0);
            Check(std::memcmp(src4.data(), src4_.data.Get(), src4.size()) == 0);
            Check(std::memcmp(src8.data(), src8_.data.Get(), src8.size()) == 0);
        }
    }

private:
    // Compares pixel by pixel and not by bytes, since at 4 bpp the clip edge can fall in the
    // middle of a byte, with one nibble free to change and the other not.
    void CheckOutsideClip(const tClipRect& clip) const {
        const tByteMatrix& m = c_.Bitmap();
        for (i32 y = 0; y < m.height; ++y)
            for (i32 x = 0; x < m.width; ++x) {
                if (clip.Contains(x, y)) continue;
                // The snapshot has the canvas's own layout, so one index serves both. It counts
                // bytes at 8 bpp and nibbles at 4 bpp.
                const u32 n = m.PixelIndex(x, y);
                const u8 was = m.is8bpp ? before_[n] : tByteMatrix::GetNibble(before_.data(), n);
                Check(m.Get(x, y) == was);
            }
    }

    // Any of the four sources may differ in depth from the canvas. The last one is the canvas
    // itself, which makes source and destination overlap; it is also the one source that may
    // change.
    const tByteMatrix& Source() {
        switch (in_.Byte() % 4) {
        case 0:
            return src4_;
        case 1:
            return src8_;
        case 2:
            return other_.Bitmap();
        default:
            return c_.Bitmap();
        }
    }

    // Keeps the low 16 bits, so large extremes wrap: 65535 becomes -1 and 65536 becomes 0.
    i16 Short() { return i16(in_.Arg()); }

    // Reads the arguments of one call, makes it, and returns how strictly Run judges it. Clip
    // means that no pixel outside the clip rectangle may change; Bitmap drops that check, and the
    // spare nibbles, slack and sources are still compared. A new case needs the bound its canvas
    // method really keeps, and changing the modulus gives saved inputs other operations.
    tBound Operation(u8 op) {
        tReader& in = in_;
        switch (op % 52) {
        // ---- State
        case 0:
            c_.SetClipRect(in.Arg(), in.Arg(), in.Arg(), in.Arg());
            {
                // Right and bottom are inclusive, hence the strict comparison with the size.
                // Whatever was asked for, the stored rectangle must lie in the canvas; left beyond
                // right is not ruled out here.
                const tClipRect r = c_.GetClipRect();
                Check(r.left >= 0 && r.top >= 0 && r.right < c_.Width() && r.bottom < c_.Height());
                return tBound::Bitmap;
            }
        case 1:
            c_.SetColorSlot(in.Arg(), in.Byte());
            return tBound::Bitmap;
        case 2:
            c_.SetColor(in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 3:
            c_.SetSchemeColor(in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 4:
            c_.SetDashPattern(in.Raw(), u32(in.Arg()));
            return tBound::Bitmap;
        case 5: {
            // 0xE0 is 32 * 7, so each listed group is chosen by the same number of byte values.
            // The rest try any number as a group.
            static constexpr i32 kGroups[] = {0, kFuzzGroup, kFuzzColorGroup, 1, 99, 100, -1};
            const u8 b = in.Byte();
            c_.SelectImageGroup(b < 0xE0 ? kGroups[b % 7] : in.Arg());
            return tBound::Bitmap;
        }
        case 6:
            c_.SelectImage(in.Arg());
            return tBound::Bitmap;
        case 7:
            // Nothing pairs saves with restores: a restore may come with no save before it, and a
            // run may save up to 48 times.
            c_.SaveState();
            return tBound::Bitmap;
        case 8:
            c_.RestoreState();
            return tBound::Bitmap;
        case 9:
            c_.SelectFont(in.Arg());
            return tBound::Bitmap;
        // ---- Pixels and patterns
        case 10:
            c_.PutPixel(in.Arg(), in.Arg(), in.Byte());
            return tBound::Bitmap;
        case 11:
            c_.SetPixel(in.Arg(), in.Arg());
            return tBound::Clip;
        case 12:
            c_.PlotPattern(in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 13:
            c_.PlotDashed(in.Arg(), in.Arg());
            return tBound::Clip;
        case 14:
            c_.PlotBlock(in.Arg(), in.Arg());
            return tBound::Clip;
        case 15:
            c_.PlotDashStep(in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 16:
            c_.TurnDashBack();
            return tBound::Bitmap;
        case 17:
            (void)c_.GetPixel(in.Arg(), in.Arg());
            // A read must not change anything, so the stricter bound applies.
            return tBound::Clip;
        // ---- Lines, circles, ellipses
        case 18:
            c_.DrawHLineRaw(in.Arg(), in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 19:
            c_.DrawVLineRaw(in.Arg(), in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 20:
            c_.DrawHLine(in.Arg(), in.Arg(), in.Arg());
            return tBound::Clip;
        case 21:
            c_.DrawVLine(in.Arg(), in.Arg(), in.Arg());
            return tBound::Clip;
        case 22:
            c_.DrawHLineColor(in.Arg(), in.Arg(), in.Arg(), in.Byte(), in.Raw());
            return tBound::Clip;
        case 23:
            c_.FillRectBounds(in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Byte(), in.Raw());
            return tBound::Bitmap;
        case 24: {
            // ClipLine moves the ends in place, so LineMeetsClip has to be asked first, with the
            // original line. The check goes one way: a line that ClipLine keeps must have been
            // reported as meeting the rectangle, but a reported line may still be dropped.
            i32 x0 = in.Arg(), y0 = in.Arg(), x1 = in.Arg(), y1 = in.Arg();
            const bool meets = c_.LineMeetsClip(x0, y0, x1, y1);
            if (c_.ClipLine(x0, y0, x1, y1)) {
                Check(meets);
                Check(c_.GetClipRect().Contains(x0, y0) && c_.GetClipRect().Contains(x1, y1));
            }
            return tBound::Clip;
        }
        case 25: {
            const i32 x0 = in.Arg(), y0 = in.Arg(), x1 = in.Arg(), y1 = in.Arg();
            const i32 style = in.Arg();
            const bool clip = in.Flag();
            c_.DrawLine(x0, y0, x1, y1, style, clip, 0);
            // The bound follows the switch given to DrawLine, as only a clipped line owes anything
            // to the rectangle.
            return clip ? tBound::Clip : tBound::Bitmap;
        }
        case 26:
            c_.DrawCircle(in.Arg(), in.Arg(), in.Arg(), in.Arg());
            return tBound::Clip;
        case 27:
            c_.DrawEllipse(in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Arg());
            return tBound::Clip;
        // ---- Boxes and shapes
        case 28: {
            // Everything DrawBox might alter on its way is recorded first and compared afterwards:
            // clip, colour slots, dash pattern, selected image and depth of saved states. A box
            // style that returns early without restoring one of them fails here.
            const tClipRect clip = c_.GetClipRect();
            u8 slots[kColorSlotCount];
            for (u32 s = 0; s < kColorSlotCount; ++s)
                slots[s] = c_.Slot(s);
            const tDashPattern dash = c_.DashPattern();
            const tByteMatrix* image = c_.CurrentImage();
            const i32 depth = c_.StateDepth();
            // The remainder keeps the sign, so styles run from -47 to 47; 65536 becomes 16. The
            // next case passes the style unreduced.
            c_.DrawBox(in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Arg() % 48, in.Raw());
            // The drawing state is as it was.
            const tClipRect after = c_.GetClipRect();
            Check(after.left == clip.left && after.top == clip.top && after.right == clip.right &&
                  after.bottom == clip.bottom);
            for (u32 s = 0; s < kColorSlotCount; ++s)
                Check(c_.Slot(s) == slots[s]);
            Check(std::memcmp(&dash, &c_.DashPattern(), sizeof dash) == 0);
            Check(image == c_.CurrentImage() && depth == c_.StateDepth());
            return tBound::Bitmap;
        }
        case 29:
            c_.DrawBox(in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Raw());
            return tBound::Bitmap;
        case 30:
            c_.DrawSplitBar(in.Arg(), in.Arg(), in.Arg(), in.Arg());
            return tBound::Clip;
        case 31: {
            i16 points[6];
            for (i16& p : points)
                p = Short();
            const i16 origin[2] = {Short(), Short()};
            const i32 style = in.Arg(), degrees = in.Arg(), scale = in.Arg();
            c_.DrawRotatedTriangle(points, style, degrees, scale, origin, in.Raw());
            return tBound::Clip;
        }
        case 32: {
            // Three numbers a vertex, and no spare room, so reading one vertex too many leaves the
            // buffer. Counts of -1 and 0 still get one vertex, which keeps the pointer valid.
            const i32 count = in.Small(-1, 6);
            std::vector<i32> vertices(size_t(3 * std::max(count, 1)));
            for (i32& v : vertices)
                v = in.Arg();
            c_.FillTriangleStrip(vertices.data(), count);
            return tBound::Bitmap;
        }
        case 33: {
            const i32 count = in.Small(-1, 8);
            std::vector<i16> points(size_t(2 * std::max(count, 1)));
            for (i16& p : points)
                p = Short();
            // A closed curve ends on its first point. With 4 points, elements 6 and 7 become
            // copies of 0 and 1. The test for two points also keeps the index from going below
            // zero.
            if (count >= 2 && in.Flag()) { // closed
                points[size_t(2 * count - 2)] = points[0];
                points[size_t(2 * count - 1)] = points[1];
            }
            c_.DrawCurve(points.data(), count, in.Arg());
            return tBound::Clip;
        }
        case 34:
            c_.FillPatternSpan(in.Arg(), in.Arg(), in.Arg());
            return tBound::Bitmap;
        // ---- Blits
        case 35:
            c_.DrawBitmap(in.Arg(), in.Arg(), in.Flag() ? src8_ : src4_, in.Byte(), in.Flag());
            return tBound::Clip;
        case 36: {
            const i32 x = in.Arg(), y = in.Arg(), id = ImageId();
            const bool hot = in.Flag(), halo = in.Flag();
            c_.DrawImage(x, y, id, hot, halo);
            return tBound::Clip;
        }
        case 37: {
            const i32 x = in.Arg(), y = in.Arg();
            c_.DrawImageWrapped(x, y, ImageId());
            return tBound::Bitmap;
        }
        case 38: {
            const i32 x = in.Arg(), y = in.Arg();
            const i32 w = in.Small(-2, kMaxSourceSide), h = in.Small(-2, kMaxSourceSide);
            // Sides of zero or less are passed on as they are, while the buffer is sized as if
            // they were 1.
            std::vector<u8> pixels(size_t(std::max(w, 1) * std::max(h, 1)));
            for (size_t i = 0; i < pixels.size(); ++i) {
                const u8 v = values_.At(i32(i), i32(i / 7));
                // Every third pixel is 254 or 255, so these two values occur whatever the input's
                // eight values are.
                pixels[i] = (i % 3 == 0) ? u8(254 + (v & 1)) : v;
            }
            c_.DrawRawImage(x, y, pixels.data(), w, h, in.Flag());
            return tBound::Bitmap;
        }
        case 39: {
            const i32 x = in.Arg(), y = in.Arg();
            const i32 length = in.Small(-2, kMaxSourceSide), rows = in.Small(-2, kMaxSourceSide);
            std::vector<u8> runs(size_t(std::max(length, 1) * std::max(rows, 1)));
            for (size_t i = 0; i < runs.size(); ++i)
                runs[i] = values_.At(i32(i), 1);
            const u8* const maps[4] = {maps_[0], maps_[1], maps_[2], maps_[3]};
            c_.DrawMirroredRuns(x, y, runs.data(), length, rows, maps);
            return tBound::Bitmap;
        }
        case 40:
        case 41: {
            // Case 41 copies the canvas onto itself, so the regions read and written may overlap.
            const tCanvas& source = op % 52 == 40 ? other_ : c_;
            const i32 sx = in.Arg(), sy = in.Arg(), w = in.Arg(), h = in.Arg();
            const i32 dx = in.Arg(), dy = in.Arg(), zoom = in.Arg();
            c_.DrawCanvasRegion(sx, sy, w, h, dx, dy, source, zoom);
            return tBound::Bitmap;
        }
        case 42: {
            const tByteMatrix& source = Source();
            const i32 dx = in.Arg(), dy = in.Arg(), sx = in.Arg(), sy = in.Arg();
            const i32 w = in.Arg(), h = in.Arg();
            c_.DrawBitmapHandle(dx, dy, source, sx, sy, w, h, in.Flag());
            return tBound::Clip;
        }
        case 43:
            c_.ScrollRegion(in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 44: {
            const tByteMatrix& source = Source();
            const i32 dx = in.Arg(), dy = in.Arg(), sx = in.Arg(), sy = in.Arg();
            // All of these come from Arg(), so `n` and `d` may be zero or negative.
            const i32 w = in.Arg(), rows = in.Arg(), n = in.Arg(), d = in.Arg();
            c_.StretchRows(dx, dy, source, sx, sy, w, rows, n, d);
            return tBound::Clip;
        }
        case 45: {
            const tByteMatrix& source = Source();
            const i32 sx = in.Arg(), sy = in.Arg(), sw = in.Arg(), sh = in.Arg();
            const i32 dx = in.Arg(), dy = in.Arg(), dw = in.Arg(), dh = in.Arg();
            c_.DrawBitmapScaled(sx, sy, sw, sh, dx, dy, dw, dh, source);
            return tBound::Clip;
        }
        case 46: {
            const tByteMatrix& source = Source();
            const i32 x = in.Arg(), y = in.Arg(), factor = in.Arg();
            c_.DrawBitmapShrunk(x, y, source, factor);
            return tBound::Clip;
        }
        case 47:
            c_.ZoomRows(in.Arg(), in.Arg(), in.Arg(), in.Arg());
            return tBound::Bitmap;
        case 48:
            c_.DrawBitmap(in.Arg(), in.Arg(), Source(), in.Byte(), in.Flag());
            return tBound::Clip;
        case 49:
            // Arguments from the table seldom leave a useful rectangle. These range from one
            // before the first pixel to one past the last, so the clip's edges fall within or
            // right beside the canvas.
            c_.SetClipRect(in.Small(-1, c_.Width()), in.Small(-1, c_.Height()),
                           in.Small(-1, c_.Width()), in.Small(-1, c_.Height()));
            return tBound::Bitmap;
        case 50:
            c_.SetColorSlot(in.Small(0, kColorSlotCount - 1), in.Byte());
            return tBound::Bitmap;
        default:
            c_.SetDashPattern(in.Raw(), u32(in.Small(0, 40)));
            return tBound::Bitmap;
        }
    }

    // An image index, an alias id or an extreme.
    i32 ImageId() {
        // Byte values split in four parts, roughly: an index, an alias, kNoImage in a narrow band,
        // then any argument. The input's groups hold at most 4 images and 3 aliases, so in them
        // indices 4 to 7 and alias offsets 3 to 7 name nothing. Byte 0x45 gives kImageAliasBase +
        // 5.
        const u8 b = in_.Byte();
        if (b < 0x40) return b % 8;
        if (b < 0x80) return kImageAliasBase + b % 8;
        if (b < 0x90) return kNoImage;
        return in_.Arg();
    }

    tReader& in_;
    tWatchedCanvas& main_;
    tCanvas& c_;
    const tCanvas& other_;
    const tByteMatrix& src4_;
    const tByteMatrix& src8_;
    const tValues& values_;
    u8 maps_[4][256];
    // The canvas's pixel bytes before the current operation, without the slack, which CheckBands
    // watches by its mark.
    std::vector<u8> before_;
};

// Images of the input's own groups: palette-index images in one, colour-id images in the
// other, a few aliases in each.
void MakeGroups(tReader& in, const tValues& values) {
    // Needs SetExtremes to have run, since alias targets come from Arg(). A group whose size is
    // refused is skipped, and an image whose size is refused leaves its place unset, so later
    // operations can also select such gaps.
    for (const i32 group : {kFuzzGroup, kFuzzColorGroup}) {
        const i32 count = in.Small(0, 4);
        const i32 aliases = in.Small(0, 3);
        if (SetImageGroupSize(group, count, aliases) != 0) continue;
        for (i32 i = 0; i < count; ++i) {
            const i32 w = in.Small(1, kMaxSourceSide), h = in.Small(1, kMaxSourceSide);
            tRawImage image;
            if (!image.SetPackedSize(PackImageSize(u32(w), u32(h)))) continue;
            // Adding `i` to the row shifts the pattern, so images of the same size still differ.
            for (i32 k = 0; k < w * h; ++k)
                image.data.Get()[k] = values.At(k, k / w + i);
            if (group == kFuzzColorGroup) {
                // Brings the values of this group into 0 to 7; 13 becomes 5.
                for (i32 k = 0; k < w * h; ++k)
                    image.data.Get()[k] %= 8;
                SetImageRef(group, i, image, in.Raw());
            } else {
                SetImage(group, i, image, in.Raw());
            }
        }
        // The target may be any number, so an alias can point at an image that does not exist.
        for (i32 a = 0; a < aliases; ++a)
            RegisterAlias(group, in.Arg(), kImageAliasBase + a);
    }
}

// The first 16 bytes are fixed: canvas width, height, depth flags, eight values, the seed and four
// sizes. Then come the image groups, and the operations take what is left. A short input reads
// zeros here and gives the smallest canvas, 1 x 1.
void Exercise(const uint8_t* data, size_t size) {
    tReader in(data, size);
    const i32 w = 1 + in.Byte() % kMaxSide;
    const i32 h = 1 + in.Byte() % kMaxSide;
    const u8 flags = in.Byte();
    tValues values{};
    for (u8& v : values.v)
        v = in.Byte();
    values.seed = in.Byte();
    const i32 sw = in.Small(1, kMaxSourceSide), sh = in.Small(1, kMaxSourceSide);
    const i32 ow = in.Small(1, 16), oh = in.Small(1, 16);
    in.SetExtremes(w, h);

    tByteMatrixRef src4 = MakeBitmap(sw, sh, false, values);
    // Width and height are swapped against the 4-bpp bitmap, so the two sources usually differ in
    // shape as well as depth.
    tByteMatrixRef src8 = MakeBitmap(sh, sw, true, values);
    Check(src4 && src4->HasPixels() && src8 && src8->HasPixels());
    MakeGroups(in, values);
    {
        // The inner block ends the session and both canvases before the groups are cleared, since
        // a canvas may still have an image of those groups selected.
        tWatchedCanvas main(w, h, (flags & 1) != 0, values);
        tWatchedCanvas other(ow, oh, (flags & 2) != 0, values);
        tSession session(in, main, other, *src4, *src8, values);
        session.Run();
        // Run compares the second canvas's pixel bytes after each operation but not the slack
        // behind them; that is checked here, once.
        other.CheckBands();
    }
    ClearImageGroup(kFuzzGroup);
    ClearImageGroup(kFuzzColorGroup);
}

void IgnoreTrace(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whatever is allocated once and kept has to be made here, ahead of the baseline, or the first
    // input would appear to leave blocks behind.
    static const bool ready = [] {
        SetTraceSink(&IgnoreTrace);
        GraphicsServer().Reset();
        LoadBuiltInImages();
        delete new tCanvas(1, 1, false, 0, false); // makes the shared buffer once
        return true;
    }();
    (void)ready;
    if (size > 4096) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    // By now Exercise has returned and its local bitmap references are released. The count must
    // match exactly, so freeing something that was there before the run fails as well.
    Check(HeapBytesInUse() == baseline);
    return 0;
}
