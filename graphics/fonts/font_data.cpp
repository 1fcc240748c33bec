#include "graphics/fonts/font_data.h"

#include "graphics/graphics_globals.h"
#include "kernel/global_object.h"

#include <cstring>

// The font files, linked in as read-only data (FF_FONTDATA_DIR is graphics/fontdata/).
#define FF_EMBED(name, file)                                                                   \
    __asm__(".section .rodata\n.balign 16\n.globl " #name "\n" #name ":\n.incbin \"" FF_FONTDATA_DIR \
            "/" file "\"\n.globl " #name "_end\n" #name "_end:\n.previous\n");                \
    extern "C" const u8 name[];                                                                \
    extern "C" const u8 name##_end[];

FF_EMBED(ff_fontdata_charmap, "charmap.bin")
FF_EMBED(ff_fontdata_font_05, "font_05.bin")
FF_EMBED(ff_fontdata_font_06, "font_06.bin")
FF_EMBED(ff_fontdata_font_07, "font_07.bin")
FF_EMBED(ff_fontdata_font_09, "font_09.bin")
FF_EMBED(ff_fontdata_font_14, "font_14.bin")
FF_EMBED(ff_fontdata_font_15, "font_15.bin")
FF_EMBED(ff_fontdata_font_16, "font_16.bin")
FF_EMBED(ff_fontdata_font_18, "font_18.bin")
FF_EMBED(ff_fontdata_font_19, "font_19.bin")
FF_EMBED(ff_fontdata_font_20, "font_20.bin")
FF_EMBED(ff_fontdata_font_21, "font_21.bin")

namespace {

constexpr i32 kIdCount = 27;

struct tEmbeddedFile {
    i32 id;
    const u8* begin;
    const u8* end;
};

const tEmbeddedFile kFiles[] = {
    {5, ff_fontdata_font_05, ff_fontdata_font_05_end},    {6, ff_fontdata_font_06, ff_fontdata_font_06_end},
    {7, ff_fontdata_font_07, ff_fontdata_font_07_end},    {9, ff_fontdata_font_09, ff_fontdata_font_09_end},
    {14, ff_fontdata_font_14, ff_fontdata_font_14_end},   {15, ff_fontdata_font_15, ff_fontdata_font_15_end},
    {16, ff_fontdata_font_16, ff_fontdata_font_16_end},   {18, ff_fontdata_font_18, ff_fontdata_font_18_end},
    {19, ff_fontdata_font_19, ff_fontdata_font_19_end},   {20, ff_fontdata_font_20, ff_fontdata_font_20_end},
    {21, ff_fontdata_font_21, ff_fontdata_font_21_end},
};

u32 Read32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

struct tFontSet {
    tFont fonts[kIdCount] = {};
    bool present[kIdCount] = {};
    tFontSet() {
        for (const tEmbeddedFile& file : kFiles)
            present[file.id] = ReadFontFile(file.begin, std::size_t(file.end - file.begin), fonts[file.id]);
    }
};

} // namespace

bool ReadFontFile(const u8* data, std::size_t size, tFont& font) {
    if (data == nullptr || size < kFontFileHeaderSize || std::memcmp(data, kFontFileMagic, 4) != 0) return false;
    const u32 count = Read32(data + 12);
    const std::size_t recordsEnd = kFontFileHeaderSize + std::size_t(count) * sizeof(tGlyph);
    if (count == 0 || count > u32(kGlyphIndexLimit) || recordsEnd + 4 > size) return false;
    const u32 blockSize = Read32(data + recordsEnd);
    if (blockSize > size - recordsEnd - 4) return false;
    // The records are read in place: the file keeps them 4-byte aligned in the
    // platform's layout (little endian).
    const auto* glyphs = reinterpret_cast<const tGlyph*>(data + kFontFileHeaderSize);
    for (u32 i = 0; i < count; ++i) {
        const tGlyph& g = glyphs[i];
        if (g.rows < 0 || g.pitch % 8 != 0 || g.haloPitch % 8 != 0) return false;
        const std::size_t bits = std::size_t(g.rows) * g.pitch + std::size_t(g.rows + 2 * data[10]) * g.haloPitch;
        if (g.rows > 0 && std::size_t(g.bitmap) + bits / 8 > blockSize) return false;
    }
    font = tFont{};
    font.height = u16(data[4] | data[5] << 8);
    font.lineGap = data[6];
    font.spacing = data[7];
    font.descent = data[8];
    font.size = data[9];
    font.halo = data[10];
    font.glyphs = glyphs;
    font.bitmaps = data + recordsEnd + 4;
    font.glyphCount = count;
    return true;
}

namespace {
constinit tGlobal<const tFontSet> gFontSet{"embedded fonts"};
} // namespace

void BuildEmbeddedFonts() { gFontSet.Build(); }

const tFont* EmbeddedFont(i32 id) {
    const tFontSet& set = *gFontSet;
    if (id < 0 || id >= kIdCount || !set.present[id]) return nullptr;
    return &set.fonts[id];
}

const u8* const kCharacterMap = ff_fontdata_charmap;
