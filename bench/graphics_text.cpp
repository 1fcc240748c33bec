// Text drawing against FreeType's glyph cache: a 2,000-character paragraph of English in
// font 7, word-wrapped at the right edge (flag 0x4000) on a 480 x 480 4-bpp canvas,
// against the warm FTC_CMapCache_Lookup + FTC_SBitCache_Lookup of the same characters
// (DejaVu Sans at font 7's pixel size, hinted monochrome, as the font was made) with each
// bitmap ORed into a 1-bit byte buffer at a walking pen, over the same lines (the drawing
// stops at the canvas's bottom; the baseline walks the lines that reach it).
#include "ratio.h"

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_wrap.h"
#include "lib/text/string.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFont7Pixels = 20; // graphics/fontdata/manifest.txt: font 7, DejaVu 20 px
constexpr int kSide = 480;

std::string Paragraph() {
    const std::string sentence =
        "The quick brown fox jumps over the lazy dog while the boat drifts slowly across the "
        "calm lake, and the sonar shows a school of fish near the bottom at twelve metres. ";
    std::string text;
    while (text.size() < 2000) text += sentence;
    text.resize(2000);
    return text;
}

void TextDraw(benchmark::State& state) {
    std::unique_ptr<tCanvas> canvas(new tCanvas(kSide, kSide, false, 0, false));
    canvas->SelectFont(7);
    canvas->SetColorSlot(1, 15);
    const tString text(Paragraph().c_str());
    for (auto _ : state) {
        canvas->DrawText(0, 0, kTextWrap, 0, text);
        benchmark::ClobberMemory();
    }
}

// FreeType's allocations zeroed: FTC_Manager_New of this FreeType reads fields of its
// manager that it never set, and fresh memory from a heap that was used before (as it is
// in a benchmark run) made the cache drop every node.
void* ZeroedAlloc(FT_Memory, long size) { return std::calloc(1, size_t(size)); }
void ZeroedFree(FT_Memory, void* block) { std::free(block); }
void* ZeroedRealloc(FT_Memory, long oldSize, long newSize, void* block) {
    void* grown = std::realloc(block, size_t(newSize));
    if (grown && newSize > oldSize) std::memset(static_cast<u8*>(grown) + oldSize, 0, size_t(newSize - oldSize));
    return grown;
}
FT_MemoryRec_ gZeroedMemory{nullptr, ZeroedAlloc, ZeroedFree, ZeroedRealloc};

FT_Error OpenFace(FTC_FaceID, FT_Library library, FT_Pointer, FT_Face* face) {
    return FT_New_Face(library, kFace, 0, face);
}

// The characters of the lines our drawing reaches: the paragraph wrapped as it wraps it,
// up to the first line whose top passes the canvas's bottom.
std::vector<u32> ReachedCharacters() {
    const tFont* font = FontTableEntry(7);
    tString wrapped;
    tTextSize size;
    WrapTextToWidth(font, tString(Paragraph().c_str()), kSide, wrapped, size);
    std::vector<u32> chars;
    for (i32 i = 0, top = 0; i < wrapped.Length() && top < kSide; ++i) {
        chars.push_back(wrapped.CharAt(i));
        if (wrapped.CharAt(i) == kLineBreakChar) top += LineStep(*font);
    }
    return chars;
}

void FtcSbit(benchmark::State& state) {
    const std::vector<u32> chars = ReachedCharacters();
    const int lineStep = LineStep(*FontTableEntry(7));
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_SBitCache sbits = nullptr;
    FTC_CMapCache cmaps = nullptr;
    if (FT_New_Library(&gZeroedMemory, &library)) {
        state.SkipWithError("FreeType");
        return;
    }
    FT_Add_Default_Modules(library);
    FT_Set_Default_Properties(library);
    if (FTC_Manager_New(library, 0, 0, 0, OpenFace, nullptr, &manager) ||
        FTC_SBitCache_New(manager, &sbits) || FTC_CMapCache_New(manager, &cmaps)) {
        state.SkipWithError("FreeType cache");
        return;
    }
    FTC_ImageTypeRec type{};
    type.face_id = FTC_FaceID(1);
    type.width = 0;
    type.height = kFont7Pixels;
    type.flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    // 1 bit a pixel, 768 pixels a row and a margin of rows: no clipping needed.
    const int stride = 96, rows = kSide + 64, ascent = 20;
    std::vector<u8> buffer(size_t(stride) * rows);
    for (auto _ : state) {
        int pen = 0, top = 32;
        for (u32 c : chars) {
            if (c == kLineBreakChar) {
                pen = 0;
                top += lineStep;
                continue;
            }
            const FT_UInt index = FTC_CMapCache_Lookup(cmaps, type.face_id, 0, c);
            FTC_SBit sbit = nullptr;
            if (FTC_SBitCache_Lookup(sbits, &type, index, &sbit, nullptr) || !sbit) continue;
            const int x = pen + sbit->left, y = top + ascent - sbit->top;
            const int shift = x & 7;
            for (int r = 0; r < sbit->height; ++r) {
                const u8* src = sbit->buffer + r * sbit->pitch;
                u8* dst = buffer.data() + size_t(y + r) * stride + (x >> 3);
                for (int b = 0; b < (sbit->width + 7) / 8; ++b) {
                    dst[b] |= u8(src[b] >> shift);
                    if (shift) dst[b + 1] |= u8(src[b] << (8 - shift));
                }
            }
            pen += sbit->xadvance;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    FTC_Manager_Done(manager);
    FT_Done_Library(library);
}

BENCHMARK(TextDraw);
BENCHMARK(FtcSbit);

} // namespace

FF_BENCHMARK_MAIN((ffbench::RatioSpec{"text_draw", "TextDraw", "FtcSbit", "ftc_sbit"}))
