/*
 * Turns outline faces into the bytes of one packed one-bit font file. Each character is rendered
 * through FreeType, trimmed to its ink, placed against a baseline common to the font and stored
 * with a widened halo bitmap. The Latin size is settled first, because the baseline and the Thai
 * size are measured from it; the digit cell and the glyphs follow. A FreeType face carries its
 * current pixel size, so every measurement depends on the size last set on that face.
 */
#include "font_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

struct tFacePath {
    tFaceKind kind;
    const char* regular;
    const char* bold;
};

// Rows are stored by their kind, so their order is free. The CJK row names one file twice, which
// fills its bold slot as well.
const tFacePath kFacePaths[] = {
    {kLatinFace, "dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf"},
    {kThaiFace, "tlwg/Loma.ttf", "tlwg/Loma-Bold.ttf"},
    {kCjkFace, "wqy/wqy-microhei.ttc", "wqy/wqy-microhei.ttc"},
};

// The mono target makes FreeType render one bit per pixel, which the bit reader in Render depends
// on.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// A rendered glyph trimmed to its ink: bits[r][c] for r < rows, c < width.
struct tInk {
    bool found = false;
    int rows = 0, width = 0;
    int top = 0;  // rows above the baseline of the first ink row (FreeType's bitmap_top)
    int left = 0; // the first ink column from the origin
    int advance = 0;
    std::vector<std::uint8_t> bits;
    bool At(int r, int c) const { return bits[std::size_t(r * width + c)] != 0; }
};

// A character the face lacks comes back with found false; a blank such as the space has found true
// and zero rows.
tInk Render(FT_Face face, std::uint32_t c) {
    tInk ink;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Load_Glyph(face, index, kLoadFlags) != 0) return ink;
    ink.found = true;
    const FT_GlyphSlot slot = face->glyph;
    // FreeType gives the advance in 64ths of a pixel; adding 32 rounds to the nearest: 610 becomes
    // 642 >> 6 = 10.
    ink.advance = int((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    int firstRow = int(bm.rows), lastRow = -1, firstCol = int(bm.width), lastCol = -1;
    auto bit = [&](int r, int col) {
        return (bm.buffer[r * bm.pitch + (col >> 3)] >> (7 - (col & 7))) & 1;
    };
    for (int r = 0; r < int(bm.rows); ++r)
        for (int col = 0; col < int(bm.width); ++col)
            if (bit(r, col)) {
                firstRow = std::min(firstRow, r);
                lastRow = std::max(lastRow, r);
                firstCol = std::min(firstCol, col);
                lastCol = std::max(lastCol, col);
            }
    if (lastRow < 0) return ink;
    ink.rows = lastRow - firstRow + 1;
    ink.width = lastCol - firstCol + 1;
    // Trimming blank rows lowers the top by as many: bitmap_top 12 with one blank row above the
    // ink gives 11.
    ink.top = slot->bitmap_top - firstRow;
    ink.left = slot->bitmap_left + firstCol;
    ink.bits.assign(std::size_t(ink.rows * ink.width), 0);
    for (int r = 0; r < ink.rows; ++r)
        for (int col = 0; col < ink.width; ++col)
            ink.bits[std::size_t(r * ink.width + col)] = std::uint8_t(bit(firstRow + r, firstCol + col));
    return ink;
}

bool IsThai(std::uint32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
bool IsCjk(std::uint32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}
// The letters whose glyphs must fit the line: Latin, Greek and Cyrillic.
bool IsSizingLetter(std::uint32_t c) {
    return !IsCombining(c) && ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x24F) ||
                               (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF));
}

int RowsOf(FT_Face face, std::uint32_t c) { return Render(face, c).rows; }

// The largest pixel size at which every glyph of the test fits; 0 when none does.
template <typename Fits> int LargestSize(FT_Face face, int from, Fits fits) {
    // Counting down makes the first size that passes the largest. The size is set before each test
    // because the tests render with the face.
    for (int px = from; px > 0; --px) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        if (fits()) return px;
    }
    return 0;
}

int RoundUp8(int bits) { return (bits + 7) / 8 * 8; }

// Both writers put the low byte first, whatever the host's byte order.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Appends rows x width cells as rows of pitch bits, most significant bit first.
template <typename Cell> void PackBits(std::vector<std::uint8_t>& out, int rows, int width, int pitch, Cell cell) {
    for (int r = 0; r < rows; ++r) {
        // The pitch must be a multiple of 8 and no less than width. Unused bits at the end of a
        // row stay zero; column 10 sets 0x20 in byte 1.
        std::vector<std::uint8_t> row(std::size_t(pitch / 8), 0);
        for (int c = 0; c < width; ++c)
            if (cell(r, c)) row[std::size_t(c >> 3)] |= std::uint8_t(0x80 >> (c & 7));
        out.insert(out.end(), row.begin(), row.end());
    }
}

struct tPlaced {
    int baseline;
    int spacing;
};

// One glyph record and its bitmaps; false when a value does not fit its field.
bool EmitGlyph(const tInk& ink, std::uint32_t c, int digitWidth, const tPlaced& at, tGlyph& glyph,
               std::vector<std::uint8_t>& block, std::string& error) {
    glyph = tGlyph{};
    const bool combining = IsCombining(c);
    glyph.combining = combining ? 1 : 0;
    int advance;
    if (ink.rows == 0) {
        // A blank has no ink to measure, so it takes the face's advance less the spacing: 6 with
        // spacing 2 stores 4. The clamp also keeps it off -1, the mark for no glyph.
        advance = combining ? 0 : std::clamp(ink.advance - at.spacing, 1, 127);
    } else if (combining) {
        // How far left of the base's end the face puts the mark; -1 would read as "no glyph".
        advance = -ink.left;
        if (advance == -1) advance = 0;
    } else {
        // Digits share one advance so that numbers keep their width as they change; other
        // characters advance by their ink.
        advance = digitWidth > 0 ? digitWidth : ink.width;
    }
    // Centres a digit in the common cell: ink 4 wide in a cell of 9 moves right by 2, leaving 3
    // columns after it.
    const int shift = digitWidth > 0 && ink.rows > 0 ? (digitWidth - ink.width) / 2 : 0;
    const int width = ink.rows == 0 ? 0 : digitWidth > 0 ? digitWidth : ink.width;
    // Rows count down from the top of the line, so a baseline at 15 and ink starting 12 rows above
    // it give row 3.
    const int top = at.baseline - ink.top;
    if (advance < -128 || advance > 127 || ink.rows > 127 || top < -128 || top > 127 || width + 2 * kHalo > 255) {
        char text[96];
        std::snprintf(text, sizeof text, "U+%04X does not fit the glyph record", unsigned(c));
        error = text;
        return false;
    }
    glyph.advance = i8(advance);
    glyph.rows = i8(ink.rows);
    glyph.top = i8(ink.rows == 0 ? 0 : top);
    glyph.width = u8(width);
    if (ink.rows == 0) return true;
    // Pitches are in bits, not bytes: a width of 9 gives 16.
    glyph.pitch = u8(RoundUp8(width));
    glyph.haloPitch = u8(RoundUp8(width + 2 * kHalo));
    // Only this offset is stored. The halo bitmap starts rows * pitch / 8 bytes after it, so the
    // two must be packed back to back in this order.
    glyph.bitmap = std::uint32_t(block.size());
    // The halo pass asks for cells outside the ink, so the bounds are tested here.
    auto inkAt = [&](int r, int col) {
        const int x = col - shift;
        return r >= 0 && r < ink.rows && x >= 0 && x < ink.width && ink.At(r, x);
    };
    PackBits(block, ink.rows, width, glyph.pitch, inkAt);
    // A halo cell is set when ink lies within kHalo rows and columns of it, the ink itself
    // included. Halo cell (0, 0) stands for glyph cell (-2, -2), hence the subtraction.
    PackBits(block, ink.rows + 2 * kHalo, width + 2 * kHalo, glyph.haloPitch, [&](int r, int col) {
        for (int dr = -kHalo; dr <= kHalo; ++dr)
            for (int dc = -kHalo; dc <= kHalo; ++dc)
                if (inkAt(r - kHalo + dr, col - kHalo + dc)) return true;
        return false;
    });
    return true;
}

} // namespace

bool IsCombining(std::uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E);
}

// Faces go before the library, since FT_Done_FreeType destroys those still open. The null tests
// cover a set whose Open failed partway.
tFaceSet::~tFaceSet() {
    for (auto& pair : faces_)
        for (FT_Face face : pair)
            if (face) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
}

bool tFaceSet::Open(const std::string& dir, std::string& error) {
    if (FT_Init_FreeType(&library_) != 0) {
        error = "FreeType does not start";
        return false;
    }
    for (const tFacePath& path : kFacePaths)
        for (int bold = 0; bold < 2; ++bold) {
            const std::string file = dir + "/" + (bold ? path.bold : path.regular);
            // Face index 0 takes the first face of a file, which matters for the .ttc collection.
            if (FT_New_Face(library_, file.c_str(), 0, &faces_[path.kind][bold]) != 0) {
                error = file + ": not a readable face";
                return false;
            }
        }
    return true;
}

std::string tFaceSet::FreeTypeVersion() const {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library_, &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Sets pixel sizes on the shared faces although the set is const, so two builds must not use one
// set at the same time. The file vector is left untouched on failure.
bool BuildFont(const tFaceSet& faces, const tFontSpec& spec, const std::vector<std::uint32_t>& codePoints,
               std::vector<std::uint8_t>& file, std::string& sizes, std::string& error) {
    FT_Face latin = faces.Face(kLatinFace, spec.bold);
    FT_Face thai = faces.Face(kThaiFace, spec.bold);
    FT_Face cjk = faces.Face(kCjkFace, false);
    // The numeric fonts put the baseline where the lowest digit ink ends on the last row.
    auto baselineNow = [&] {
        // For text the baseline is fixed, 19 - 4 = 15 for font 5. For numeric fonts it follows the
        // digits' ink and must be measured again at each size tried.
        if (!spec.numeric) return spec.height - spec.descent;
        int below = 0;
        for (std::uint32_t d = '0'; d <= '9'; ++d) {
            const tInk ink = Render(latin, d);
            below = std::max(below, ink.rows - ink.top);
        }
        return spec.height - below;
    };
    auto within = [&](std::uint32_t c) { return !spec.numeric || c <= 0xFF; };

    const int latinPx = LargestSize(latin, spec.size * 2, [&] {
        if (RowsOf(latin, 'H') > spec.size) return false;
        const int line = baselineNow();
        // Only listed characters count, and ones this face lacks have no rows and are passed over.
        // With height 19, ink from row 3 may have 16 rows but not 17.
        for (std::uint32_t c : codePoints) {
            const bool sized = spec.numeric ? (c >= '0' && c <= '9') : IsSizingLetter(c);
            if (!sized || !within(c)) continue;
            const tInk ink = Render(latin, c);
            if (ink.rows == 0) continue;
            const int top = line - ink.top;
            if (top < 0 || top + ink.rows > spec.height) return false;
        }
        return true;
    });
    if (latinPx == 0) {
        error = "no DejaVu size fits the line";
        return false;
    }
    FT_Set_Pixel_Sizes(latin, 0, FT_UInt(latinPx));
    const int baseline = baselineNow();
    const int xRows = RowsOf(latin, 'x');
    // The Thai letter U+0E01 may be no taller than the Latin x, and the CJK character U+56FD may
    // exceed the nominal size by two rows.
    const int thaiPx = LargestSize(thai, spec.size * 2, [&] { return RowsOf(thai, 0x0E01) <= xRows; });
    const int cjkPx = LargestSize(cjk, spec.size * 2, [&] { return RowsOf(cjk, 0x56FD) <= spec.size + 2; });
    FT_Set_Pixel_Sizes(thai, 0, FT_UInt(thaiPx));
    FT_Set_Pixel_Sizes(cjk, 0, FT_UInt(cjkPx));
    sizes = "DejaVu " + std::to_string(latinPx) + " px";
    if (!spec.numeric) sizes += ", Loma " + std::to_string(thaiPx) + " px, WenQuanYi " + std::to_string(cjkPx) + " px";

    int digitWidth = 0;
    for (std::uint32_t d = '0'; d <= '9'; ++d) digitWidth = std::max(digitWidth, Render(latin, d).width);
    const int spaceAdvance = Render(latin, ' ').advance;

    // Slot 0 is kept for no glyph, so codePoints[i] lands in slot i + 1.
    std::vector<tGlyph> glyphs(codePoints.size() + 1);
    glyphs[0].advance = -1;
    std::vector<std::uint8_t> block;
    const tPlaced at{baseline, spec.spacing};
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const std::uint32_t c = codePoints[i];
        tGlyph& glyph = glyphs[i + 1];
        // Characters outside a numeric font still take a slot, which keeps indexes the same in
        // every font.
        if (!within(c)) {
            glyph.advance = -1;
            continue;
        }
        tInk ink;
        // Control characters are not looked up in a face. With a space advance of 5 and spacing 2
        // a tab stores 18; the others go in as 0 and are clamped to 1.
        if (c < 0x20) {
            ink.found = true;
            ink.advance = c == '\t' ? 4 * spaceAdvance : 0;
        } else {
            // The character's own script comes first, then the fallbacks. Latin characters have
            // not met the CJK face after this loop, so it is tried last below.
            const FT_Face order[3] = {IsThai(c) ? thai : IsCjk(c) ? cjk : latin, latin, IsThai(c) ? cjk : thai};
            for (FT_Face face : order)
                if ((ink = Render(face, c)).found) break;
            if (!ink.found && !(ink = Render(cjk, c)).found) {
                char text[64];
                std::snprintf(text, sizeof text, "U+%04X is in no face", unsigned(c));
                error = text;
                return false;
            }
        }
        const bool digit = c >= '0' && c <= '9';
        if (!EmitGlyph(ink, c, digit ? digitWidth : 0, at, glyph, block, error)) return false;
    }

    // Fields are written one by one, so struct padding never reaches the file. A glyph record
    // takes 12 bytes, its last four being the offset into the bitmap block that ends the file.
    file.clear();
    for (char m : kFontFileMagic) file.push_back(std::uint8_t(m));
    Put16(file, unsigned(spec.height));
    for (int v : {spec.lineGap, spec.spacing, spec.descent, spec.size, kHalo, 0}) file.push_back(std::uint8_t(v));
    Put32(file, std::uint32_t(glyphs.size()));
    for (const tGlyph& g : glyphs) {
        file.insert(file.end(), {std::uint8_t(g.advance), std::uint8_t(g.rows), std::uint8_t(g.top), g.pitch,
                                 std::uint8_t(g.combining), g.width, g.haloPitch, g.spare});
        Put32(file, g.bitmap);
    }
    Put32(file, std::uint32_t(block.size()));
    file.insert(file.end(), block.begin(), block.end());
    return true;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream failed through the write, so this one test covers both.
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}
