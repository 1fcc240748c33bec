// Rasterising one font of the table: face choice, pixel sizes, glyph and halo bitmaps.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/fonts/font_records.h"

struct tFontSpec {
    int id;
    int height, lineGap, spacing, descent, size;
    bool bold;
    bool numeric; // only ASCII and Latin-1; the digits rest on the last row
};

inline constexpr int kHalo = 2;

inline constexpr tFontSpec kFontSpecs[] = {
    {5, 19, 2, 2, 4, 12, false, false},  {6, 23, 2, 2, 5, 14, false, false},
    {7, 25, 2, 2, 5, 16, false, false},  {9, 35, 2, 2, 8, 21, false, false},
    {14, 16, 2, 1, 4, 9, true, false},   {15, 19, 2, 2, 4, 12, true, false},
    {16, 25, 2, 2, 5, 16, true, false},  {18, 29, 2, 3, 0, 29, true, true},
    {19, 36, 5, 2, 0, 36, true, true},   {20, 49, 5, 2, 0, 49, true, true},
    {21, 73, 5, 3, 0, 73, true, true},
};

// Latin (DejaVu), Thai (Loma) and CJK (WenQuanYi Micro Hei; no bold face) faces.
enum tFaceKind { kLatinFace, kThaiFace, kCjkFace, kFaceKinds };

class tFaceSet {
public:
    ~tFaceSet();
    bool Open(const std::string& dir, std::string& error);
    FT_Face Face(tFaceKind kind, bool bold) const { return faces_[kind][bold ? 1 : 0]; }
    std::string FreeTypeVersion() const;

private:
    FT_Library library_ = nullptr;
    FT_Face faces_[kFaceKinds][2] = {};
};

// Thai upper and lower vowels, tone marks and the combining diacritical marks.
bool IsCombining(std::uint32_t c);

bool BuildFont(const tFaceSet& faces, const tFontSpec& spec, const std::vector<std::uint32_t>& codePoints,
               std::vector<std::uint8_t>& file, std::string& sizes, std::string& error);

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
