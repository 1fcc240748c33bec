// Text through every text operation: the input gives a small 4- or 8-bpp canvas, a clip
// rectangle and a text built from an alphabet of the awkward cases (code 0, line breaks
// and runs of them, carriage returns, combining marks, SARA AM, glyphs the fonts lack,
// wide CJK and Hangul, raw codes), then a list of operations with font ids (invalid ones
// too), flags, rotation, positions (extreme ones too) and widths:
//  - DrawText, DrawEditText and DrawTextWrapped change no pixel outside the clip rectangle;
//  - the measuring operations give sizes of at least 0, and every wrapped or fitted text
//    measures as reported; a failed operation zeroes its outputs;
//  - at the end no block of the heap arena is left behind.
// The work of one input is bounded (text length, canvas size, operation count).
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/font_table.h"
#include "graphics/server/graphics_server.h"
#include "graphics/text/font_by_size.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_fit.h"
#include "graphics/text/text_wrap.h"
#include "kernel/heap.h"
#include "kernel/trace.h"
#include "fuzz/fuzz_input.h"
#include "lib/text/string.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr i32 kMaxSide = 64;
constexpr i32 kMaxChars = 64;
constexpr i32 kMaxOperations = 10;

class tReader : public tFuzzInput {
public:
    using tFuzzInput::tFuzzInput;
    // One of the extremes, a small number, or four raw bytes.
    i32 Arg(i32 w, i32 h) {
        const i32 extremes[] = {INT_MIN, INT_MIN + 1, -65536, -32769, -32768, -100, -9, -1, 0, 1, 2,
                                w - 1,   w,           h - 1,  h,      255,    32767, 32768, 65536,
                                INT_MAX - 1, INT_MAX};
        const u8 b = Byte();
        if (b < 0x60) return extremes[b % (sizeof extremes / sizeof extremes[0])];
        if (b < 0xF0) return i32(b) - 0x80; // -32..111
        return i32(Raw());
    }
};

constexpr u16 kAlphabet[] = {0,      10,     13,     9,      ' ',    '-',    'A',    'H',    'W',
                             'i',    'g',    '1',    0x00C9, 0x0301, 0x0300, 0x036F, 0x0E01, 0x0E34,
                             0x0E48, 0x0E33, 0x0E4D, 0x0E31, 0x0E38, 0x0E32, 0x1EBF, 0x03AC, 0x0439,
                             0x4E2D, 0xAC00, 0xD55C, 0x3042, 0xFFFF, 0x0001, 0x2122};

tString TextFrom(tReader& in) {
    tString text;
    const i32 n = in.Small(0, kMaxChars);
    while (text.Length() < n) {
        const u8 b = in.Byte();
        if (b < 0xE0) {
            text.Append(kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0])]);
        } else if (b < 0xF0) {
            for (i32 k = 0; k <= (b & 7); ++k) text.Append(u16(10)); // a run of breaks
        } else {
            text.Append(u16(in.Byte() << 8 | in.Byte()));
        }
    }
    return text;
}

i32 FontIdFrom(tReader& in) {
    constexpr i32 kIds[] = {5, 6, 7, 9, 14, 15, 16, 18, 19, 20, 21, -1, 0, 8, 22, 26, 27, INT_MIN, INT_MAX};
    const u8 b = in.Byte();
    return b < 0xF0 ? kIds[b % (sizeof kIds / sizeof kIds[0])] : i32(in.Raw());
}

bool Measures(i32 fontId, const tString& text, const tTextSize& size) {
    tTextSize again;
    GetTextExtent(FontTableEntry(fontId), text, again);
    return again.width == size.width && again.height == size.height;
}

void Exercise(const uint8_t* data, size_t size) {
    tReader in(data, size);
    const i32 w = in.Small(1, kMaxSide), h = in.Small(1, kMaxSide);
    const bool bpp8 = in.Byte() & 1;
    tCanvas canvas(w, h, false, 0, bpp8);
    if (canvas.IsUnusable()) return;
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) canvas.PutPixel(x, y, u8((x * 7 + y * 3) & (bpp8 ? 0xFF : 0x0F)));
    for (i32 s = 0; s < i32(kColorSlotCount); ++s) canvas.SetColorSlot(s, in.Byte());
    canvas.SetClipRect(in.Small(-4, w + 4), in.Small(-4, h + 4), in.Small(-4, w + 4), in.Small(-4, h + 4));
    const tClipRect clip = canvas.GetClipRect();
    const tString text = TextFrom(in);

    std::vector<u8> before(size_t(w) * size_t(h));
    for (i32 op = 0; op < kMaxOperations && !in.AtEnd(); ++op) {
        const i32 fontId = FontIdFrom(in);
        const tFont* font = FontTableEntry(fontId);
        canvas.SelectFont(fontId);
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x) before[size_t(y) * w + x] = canvas.GetPixel(x, y);
        bool draws = true;
        const u8 kind = in.Byte() % 9;
        switch (kind) {
        case 0: {
            const u32 flags = in.Byte() | u32(in.Byte()) << 8;
            const i32 rotate = in.Byte() & 1;
            canvas.DrawText(in.Arg(w, h), in.Arg(w, h), flags, rotate, text);
            break;
        }
        case 1: {
            const u32 flags = in.Byte() | u32(in.Byte()) << 8;
            const i32 x = in.Arg(w, h), y = in.Arg(w, h), first = in.Arg(w, h), last = in.Arg(w, h);
            canvas.DrawEditText(x, y, first, last, text, flags, in.Arg(w, h), in.Arg(w, h), in.Byte() & 1);
            break;
        }
        case 2:
            canvas.DrawTextWrapped(in.Arg(w, h), in.Arg(w, h), text);
            break;
        case 3: {
            draws = false;
            tTextSize size{7, 7};
            const i32 r = GetTextExtent(font, text, size);
            Check(r == (font ? 0 : 1));
            Check(size.width >= 0 && size.height >= 0);
            Check(font || (size.width == 0 && size.height == 0));
            break;
        }
        case 4: {
            draws = false;
            tTextSize size{7, 7};
            i32 rangeWidth = 7, rangeStart = 7;
            const i32 first = in.Arg(w, h), last = in.Arg(w, h);
            GetTextExtentRange(font, first, last, text, size, rangeWidth, rangeStart);
            Check(rangeWidth >= 0 && size.width >= 0 && rangeWidth <= size.width);
            Check(font || (size.width == 0 && rangeWidth == 0 && rangeStart == 0));
            break;
        }
        case 5: {
            draws = false;
            tString out("junk");
            tTextSize size{7, 7};
            if (WrapTextToWidth(font, text, in.Arg(w, h), out, size) == 0) {
                Check(Measures(fontId, out, size));
            } else {
                Check(out.Length() == 0 && size.width == 0 && size.height == 0);
            }
            break;
        }
        case 6:
        case 7: {
            draws = false;
            tString out("junk");
            tTextSize size{7, 7};
            i32 outId = 7;
            const i32 width = in.Arg(w, h), height = in.Arg(w, h);
            const i32 r = kind == 6 ? FitTextToBox(fontId, text, width, height, outId, out, size)
                                    : ShrinkTextToFit(fontId, text, width, height, outId, out, size);
            if (r == 0) {
                Check(FontTableEntry(outId) != nullptr || outId == fontId);
                if (FontTableEntry(outId)) Check(Measures(outId, out, size));
            } else {
                Check(outId == 0 && out.Length() == 0 && size.width == 0 && size.height == 0);
            }
            break;
        }
        case 8: {
            draws = false;
            i32 outId = 7;
            FindFontBySize(fontId, text, in.Arg(w, h), in.Arg(w, h), outId);
            break;
        }
        }
        if (!draws) continue;
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x)
                if (!clip.Contains(x, y)) Check(canvas.GetPixel(x, y) == before[size_t(y) * w + x]);
    }
}

void IgnoreTrace(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        SetTraceSink(&IgnoreTrace);
        GraphicsServer().Reset();
        delete new tCanvas(1, 1, false, 0, false); // makes the shared buffer once
        return true;
    }();
    (void)ready;
    if (size > 2048) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
