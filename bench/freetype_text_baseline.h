// The FreeType baseline of the list benchmarks: the texts a list shows rendered
// monochrome (FT_LOAD_TARGET_MONO) in DejaVu Sans at font 7's 20 pixels into a byte
// buffer, each glyph loaded and rendered again (no cache).
#pragma once

#include "kernel/types.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

namespace ffbench {

inline constexpr i32 kFont7Pixels = 20;
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class tFreeTypeText {
public:
    // A buffer of `rows` text rows, each `rowPitch` pixels apart, `width` pixels wide.
    tFreeTypeText(i32 width, i32 rows, i32 rowPitch)
        : stride_(width), rowPitch_(rowPitch), height_(rows * rowPitch),
          buffer_(size_t(width) * size_t(rows * rowPitch)) {
        ok_ = !FT_Init_FreeType(&library_) && !FT_New_Face(library_, kDejaVuSans, 0, &face_);
        if (ok_) FT_Set_Pixel_Sizes(face_, 0, kFont7Pixels);
    }
    ~tFreeTypeText() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    tFreeTypeText(const tFreeTypeText&) = delete;
    tFreeTypeText& operator=(const tFreeTypeText&) = delete;

    bool Ok() const { return ok_; }

    // A fresh page: the buffer cleared.
    void StartPage() { std::fill(buffer_.begin(), buffer_.end(), u8(0)); }

    // The text on row `row`, its pen starting at x.
    void Render(const std::string& text, i32 row, i32 x) {
        i32 pen = x;
        const i32 baseline = row * rowPitch_ + 17;
        for (char ch : text) {
            if (FT_Load_Char(face_, FT_ULong(u8(ch)), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
            const FT_GlyphSlot g = face_->glyph;
            CopyMono(g->bitmap, pen + g->bitmap_left, baseline - g->bitmap_top);
            pen += i32(g->advance.x >> 6);
        }
    }

    void EndPage() { benchmark::DoNotOptimize(buffer_.data()); }

private:
    // One glyph's 1-bit bitmap spread into the byte buffer at the pen position.
    void CopyMono(const FT_Bitmap& b, i32 x0, i32 y0) {
        for (u32 y = 0; y < b.rows; ++y) {
            const i32 ty = y0 + i32(y);
            if (ty < 0 || ty >= height_) continue;
            const u8* src = b.buffer + i64(y) * b.pitch;
            for (u32 x = 0; x < b.width; ++x) {
                const i32 tx = x0 + i32(x);
                if (tx < 0 || tx >= stride_) continue;
                if (src[x >> 3] & (0x80 >> (x & 7))) buffer_[size_t(ty) * size_t(stride_) + size_t(tx)] = 15;
            }
        }
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
    i32 stride_;
    i32 rowPitch_;
    i32 height_;
    std::vector<u8> buffer_;
};

} // namespace ffbench
