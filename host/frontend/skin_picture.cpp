/*
 * Builds the skin window's image from decoded pictures kept as 0xAARRGGBB words. Load must run
 * first: it fills the picture buffers and derives the outside map that IsOutside, ComposeRgba and
 * ShapeMask read. Compose layers the skin, the pressed keys and the screen in that order into a
 * caller's buffer, and ComposeRgb and ComposeRgba repack its result as bytes. ComposeOverlays is a
 * separate pass, so popups stay out of both byte forms. An empty buffer stands for a missing
 * picture and is tested before its pixels are used.
 */
#include "host/frontend/skin_picture.h"

#include "host/frontend/skin_assets.h"
#include "host/display/png_writer.h"

#include <cstring>

namespace {

// Accepts a picture only at exactly the expected size, because the composers index the buffers
// with the fixed constants. On failure argb is left untouched, so a picture that was never decoded
// stays empty.
bool DecodeArgb(const tEmbeddedFile& file, std::vector<u32>& argb, int width = kSkinWidth,
                int height = kSkinHeight) {
    std::vector<u8> rgb;
    int w = 0, h = 0;
    if (!file.data || !DecodePngRgb(file.data, file.size, rgb, w, h) || w != width || h != height) {
        return false;
    }
    argb.resize(size_t(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        // Alpha is forced to opaque since the source has none: bytes 12 34 56 (hex) become
        // 0xFF123456.
        argb[i] = 0xFF000000u | u32(rgb[i * 3]) << 16 | u32(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    }
    return true;
}

} // namespace

bool tSkinPicture::Load() {
    // The popups are optional: without them the menu and help are simply not drawn.
    DecodeArgb(MenuPng(), menu_, kMenuWidth, kMenuHeight);
    DecodeArgb(HelpPng(), help_, kHelpWidth, kHelpHeight);
    // The && skips the pressed picture when the plain skin fails.
    const bool loaded = DecodeArgb(SkinPng(), up_) && DecodeArgb(SkinDownPng(), down_);
    // Runs even after a failed decode, so that outside_ matches whatever up_ holds.
    FindOutside();
    return loaded;
}

// The outside is worked out once from the picture: every redraw, shot and shape reads it.
void tSkinPicture::FindOutside() {
    // Either empty or exactly one byte a skin pixel; ShapeMask relies on this when it loops over
    // the map's size.
    outside_.assign(up_.empty() ? 0 : size_t(kSkinWidth) * kSkinHeight, 0);
    for (int y = 0; y < kSkinHeight && !up_.empty(); ++y) {
        for (int x = 0; x < kSkinWidth; ++x) {
            // Pixels of the screen's opening keep their 0 whatever colour the picture has there.
            if (x >= kLcdLeft && x <= kLcdLeft + kLcdWidth && y >= kLcdTop && y <= kLcdTop + kLcdHeight) continue;
            const u32 c = up_[size_t(y) * kSkinWidth + size_t(x)];
            // Red and blue must be full and green at most 16: 0xFFFF10FF is outside, 0xFFFF11FF is
            // not.
            outside_[size_t(y) * kSkinWidth + size_t(x)] =
                ((c >> 16) & 0xFF) == 0xFF && (c & 0xFF) == 0xFF && ((c >> 8) & 0xFF) <= 0x10;
        }
    }
}

// Draws straight over dst, which must already hold a composed skin. Nothing is clipped here, so
// the menu's position has to keep the whole menu inside dst.
void tSkinPicture::ComposeOverlays(const tFrontEndCore& core, u32* dst, int pitch) const {
    if (core.MenuOpen() && !menu_.empty()) {
        int hover = core.MenuHover();
        for (int y = 0; y < kMenuHeight; ++y) {
            u32* out = dst + ptrdiff_t(core.MenuY() + y) * pitch + core.MenuX();
            const u32* in = &menu_[size_t(y) * kMenuWidth];
            // The 1 skips the menu's top border line: with hover 2 the band runs from 1 + 2 rows
            // up to, but not including, 1 + 3 rows. A negative hover highlights nothing.
            bool hot = hover >= 0 && y >= 1 + hover * kMenuRowHeight && y < 1 + (hover + 1) * kMenuRowHeight;
            for (int x = 0; x < kMenuWidth; ++x) {
                u32 c = in[x];
                // The first and last columns are the side borders and keep their colour.
                if (hot && x > 0 && x < kMenuWidth - 1) {
                    // Highlighted row: light background turns blue, dark text turns white.
                    int level = int((c >> 8) & 0xFF);
                    // Green serves as the brightness, and each channel runs from the blue's value
                    // up to 0xFF as it falls. Level 255 gives 0xFF2F5F9F, level 0 gives
                    // 0xFFFFFFFF, and level 128 gives a red of 47 + 208 * 127 / 255 = 150, so
                    // smoothed text edges blend.
                    c = 0xFF000000u | u32(0x2F + (0xFF - 0x2F) * (255 - level) / 255) << 16 |
                        u32(0x5F + (0xFF - 0x5F) * (255 - level) / 255) << 8 | u32(0x9F + (0xFF - 0x9F) * (255 - level) / 255);
                }
                out[x] = c;
            }
        }
    }
    if (core.HelpVisible() && !help_.empty()) {
        // ShapeMask centres the help with the same formula; change both together, or the shown
        // shape and the drawn popup no longer match.
        int left = (kSkinWidth - kHelpWidth) / 2, top = (kSkinHeight - kHelpHeight) / 2;
        for (int y = 0; y < kHelpHeight; ++y) {
            std::memcpy(dst + ptrdiff_t(top + y) * pitch + left, &help_[size_t(y) * kHelpWidth], kHelpWidth * 4);
        }
    }
}

// Static because it needs no skin picture: it offsets dst to the opening's top left pixel and
// leaves the rest of the buffer alone.
void tSkinPicture::ComposeLcd(const tLcdPicture& lcd, u32* dst, int pitch) {
    ComposeLcdArgb(lcd.pixels, lcd.palette, dst + ptrdiff_t(kLcdTop) * pitch + kLcdLeft, pitch);
}

void tSkinPicture::Compose(const bool pressed[kSkinKeyCount], const tLcdPicture& lcd, u32* dst, int pitch) const {
    if (up_.empty()) {
        // Without a skin the background is cleared to transparent black, and the screen is still
        // drawn on it.
        for (int y = 0; y < kSkinHeight; ++y) std::memset(dst + ptrdiff_t(y) * pitch, 0, kSkinWidth * 4);
    } else {
        for (int y = 0; y < kSkinHeight; ++y) {
            std::memcpy(dst + ptrdiff_t(y) * pitch, &up_[size_t(y) * kSkinWidth], kSkinWidth * 4);
        }
        for (int k = 0; k < kSkinKeyCount; ++k) {
            const tSkinKeyRow& r = kSkinKeys[k];
            if (!pressed[k] || r.bitmapDown == 0) continue; // keys without a picture paint nothing
            // The pressed picture is a full-size skin, so a key's rectangle is copied from the
            // same coordinates it is painted to. Rows are cut at the bottom edge but columns are
            // not: x + width of a key must stay within the skin.
            for (int y = r.y; y < r.y + r.height && y < kSkinHeight; ++y) {
                std::memcpy(dst + ptrdiff_t(y) * pitch + r.x, &down_[size_t(y) * kSkinWidth + size_t(r.x)],
                            size_t(r.width) * 4);
            }
        }
    }
    // Last, so that the screen covers any key rectangle reaching into the opening.
    ComposeLcd(lcd, dst, pitch);
}

// Composes into a temporary buffer without padding, so its pitch equals the skin width and one
// index serves both arrays.
void tSkinPicture::ComposeRgb(const bool pressed[kSkinKeyCount], const tLcdPicture& lcd, std::vector<u8>& rgb) const {
    std::vector<u32> argb(size_t(kSkinWidth) * kSkinHeight);
    Compose(pressed, lcd, argb.data(), kSkinWidth);
    rgb.resize(argb.size() * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        // The cast to u8 drops the higher channels, so no masks are needed.
        rgb[i * 3] = u8(argb[i] >> 16);
        rgb[i * 3 + 1] = u8(argb[i] >> 8);
        rgb[i * 3 + 2] = u8(argb[i]);
    }
}

void tSkinPicture::ComposeRgba(const bool pressed[kSkinKeyCount], const tLcdPicture& lcd,
                               std::vector<u8>& rgba) const {
    std::vector<u32> argb(size_t(kSkinWidth) * kSkinHeight);
    Compose(pressed, lcd, argb.data(), kSkinWidth);
    // Zeroing first is what makes the skipped outside pixels transparent black.
    rgba.assign(argb.size() * 4, 0);
    for (int y = 0; y < kSkinHeight; ++y) {
        for (int x = 0; x < kSkinWidth; ++x) {
            size_t i = size_t(y) * kSkinWidth + size_t(x);
            if (IsOutside(x, y)) continue; // transparent black, so that scaling shows no fringe
            rgba[i * 4] = u8(argb[i] >> 16);
            rgba[i * 4 + 1] = u8(argb[i] >> 8);
            rgba[i * 4 + 2] = u8(argb[i]);
            rgba[i * 4 + 3] = 0xFF;
        }
    }
}

// Starts from all shown, then hides the outside, then shows the popups again. The popups must come
// last, or their parts over the outside would stay hidden. With no outside map the whole rectangle
// is shown.
void tSkinPicture::ShapeMask(const tFrontEndCore& core, std::vector<u8>& mask) const {
    mask.assign(size_t(kSkinWidth) * kSkinHeight, 1);
    for (size_t i = 0; i < outside_.size(); ++i) mask[i] = outside_[i] ? 0 : 1;
    auto show = [&mask](int left, int top, int width, int height) {
        // Clips to the skin on all four sides: left -5 with width 100 marks columns 0 to 94.
        for (int y = top < 0 ? 0 : top; y < top + height && y < kSkinHeight; ++y) {
            for (int x = left < 0 ? 0 : left; x < left + width && x < kSkinWidth; ++x) {
                mask[size_t(y) * kSkinWidth + size_t(x)] = 1;
            }
        }
    };
    // Only popups that are drawn (their pictures may be missing).
    if (core.MenuOpen() && !menu_.empty()) show(core.MenuX(), core.MenuY(), kMenuWidth, kMenuHeight);
    if (core.HelpVisible() && !help_.empty()) {
        show((kSkinWidth - kHelpWidth) / 2, (kSkinHeight - kHelpHeight) / 2, kHelpWidth, kHelpHeight);
    }
}

bool tSkinPicture::IsOutside(int x, int y) const {
    // Points beyond the skin, and every point when there is no map, count as not outside;
    // ComposeRgba then makes the whole picture opaque.
    if (x < 0 || y < 0 || x >= kSkinWidth || y >= kSkinHeight || outside_.empty()) return false;
    return outside_[size_t(y) * kSkinWidth + size_t(x)] != 0;
}
