// Draws the skin of the emulator: a 967 x 777 picture of the unit with its screen opening
// and key buttons, the same picture with every key pressed, and the window icon.
//
//   skin_generator --font FILE.ttf --out DIR
//
// writes DIR/skin.png, DIR/skin_down.png, DIR/icon.png and the pictures of the window's
// right-click menu and key help, DIR/menu.png and DIR/help.png. The key rectangles are the
// front end's key table, so the pictures always line up with the buttons. Outside the
// unit the skin is pure magenta (255, 0, 255): the window leaves those pixels out.
#include "host/frontend/skin_keys.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 255 but are held as int. The drawing code narrows them to bytes without a
// clamp, so a value outside that range would wrap.
struct tRgb {
    int r, g, b;
};

// Goes on the canvas through Set and into the file unblended. A soft edge drawn over it would
// leave pixels that are close to magenta but not equal to it.
const tRgb kMagenta = {255, 0, 255};

// Four bytes per pixel, rows from the top down, pixel (x, y) at (y * width + x) * 4. A new canvas
// is all zeros, so it is transparent until something is drawn. Both writers drop coordinates
// outside the picture, which lets the shape loops run past its edges.
struct tCanvas {
    int width, height;
    std::vector<unsigned char> rgba;
    tCanvas(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}

    // Moves each channel the fraction `alpha` of the way to the new colour, and opacity the same
    // way towards 255. On an opaque pixel, a channel of 100 blended with 200 at 0.25 becomes 125
    // and opacity stays at 255.
    void Blend(int x, int y, tRgb c, double alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        // FillRoundRect passes 0.5 minus the distance, which grows far above 1 deep inside a
        // shape. Without the cap the result would overshoot the colour and leave the byte range.
        alpha = std::min(alpha, 1.0);
        unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
        p[0] = (unsigned char)std::lround(p[0] + (c.r - p[0]) * alpha);
        p[1] = (unsigned char)std::lround(p[1] + (c.g - p[1]) * alpha);
        p[2] = (unsigned char)std::lround(p[2] + (c.b - p[2]) * alpha);
        p[3] = (unsigned char)std::lround(p[3] + (255 - p[3]) * alpha);
    }
    // Replaces the pixel and makes it opaque, whatever was there before. Hard edges and the
    // magenta ground depend on this.
    void Set(int x, int y, tRgb c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
        p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b, p[3] = 255;
    }
};

// Signed distance from (px, py) to a rounded rectangle (negative inside).
double RoundRectDistance(double px, double py, double x, double y, double w, double h, double radius) {
    // Works from the centre, so that by symmetry one quadrant answers for all four corners. The
    // radius must not be larger than half the shorter side.
    double cx = x + w / 2, cy = y + h / 2;
    double qx = std::fabs(px - cx) - (w / 2 - radius);
    double qy = std::fabs(py - cy) - (h / 2 - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    // The root measures the way to a corner's arc or a straight edge from outside the inner box;
    // the min term takes over inside it. For a 100 x 60 box with radius 10, the centre has qx =
    // -40 and qy = -20, giving -20 - 10 = -30, its distance to the nearest edge. The sharp corner
    // point has 10 and 10, giving 14.1 - 10 = 4.1, which is outside.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

// A rounded rectangle with a vertical gradient from top to bottom colour. With antialias
// off the edge is hard, which keeps the magenta outside free of blended fringe pixels.
void FillRoundRect(tCanvas& c, double x, double y, double w, double h, double radius, tRgb top, tRgb bottom,
                   bool antialias = true) {
    // One spare pixel on each side, so that partly covered edge pixels are visited too.
    for (int py = int(std::floor(y)) - 1; py <= int(std::ceil(y + h)) + 1; ++py) {
        // The gradient is taken at the row's centre. The clamp holds the end colours on the spare
        // rows, where t would otherwise run below 0 or above 1.
        double t = std::clamp((py + 0.5 - y) / h, 0.0, 1.0);
        tRgb col = {int(top.r + (bottom.r - top.r) * t), int(top.g + (bottom.g - top.g) * t),
                    int(top.b + (bottom.b - top.b) * t)};
        for (int px = int(std::floor(x)) - 1; px <= int(std::ceil(x + w)) + 1; ++px) {
            double d = RoundRectDistance(px + 0.5, py + 0.5, x, y, w, h, radius);
            if (antialias) {
                // Turns distance into coverage: a pixel centre on the edge gets half the colour,
                // one half a pixel inside gets all of it, and one half a pixel outside gets none.
                c.Blend(px, py, col, 0.5 - d);
            } else if (d <= 0) {
                c.Set(px, py, col);
            }
        }
    }
}

// The corners may come in clockwise or anticlockwise order. Each pixel of the bounding box is
// blended by the share of its samples that fall inside.
void FillTriangle(tCanvas& c, double x0, double y0, double x1, double y1, double x2, double y2, tRgb col) {
    int minX = int(std::floor(std::min({x0, x1, x2}))), maxX = int(std::ceil(std::max({x0, x1, x2})));
    int minY = int(std::floor(std::min({y0, y1, y2}))), maxY = int(std::ceil(std::max({y0, y1, y2})));
    // A cross product whose sign tells on which side of the line from a to b the point lies. It is
    // zero on the line itself.
    auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int py = minY; py <= maxY; ++py) {
        for (int px = minX; px <= maxX; ++px) {
            int inside = 0;
            for (int s = 0; s < 16; ++s) { // 4 x 4 samples per pixel
                // Puts the samples at 0.125, 0.375, 0.625 and 0.875 of the pixel in both
                // directions, so they are evenly spaced and none falls on a pixel border.
                double sx = px + (s % 4 + 0.5) / 4, sy = py + (s / 4 + 0.5) / 4;
                double e0 = edge(x0, y0, x1, y1, sx, sy), e1 = edge(x1, y1, x2, y2, sx, sy),
                       e2 = edge(x2, y2, x0, y0, sx, sy);
                // Inside means on the same side of all three edges. Testing both signs is what
                // makes the corner order irrelevant, as the arrows in DrawKey list theirs in both
                // directions.
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) ++inside;
            }
            c.Blend(px, py, col, inside / 16.0);
        }
    }
}

// Owns the FreeType library and one face, and needs a successful Open before any measuring or
// drawing. The face holds the current pixel size and the last loaded glyph, so each call sets the
// size again. Pass it by reference, because the destructor of a copy would release the same
// handles.
struct tFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // If the library starts but the face fails to load, the destructor still releases the library.
    bool Open(const char* path) {
        return FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path, 0, &face) == 0;
    }
    // The face goes first, because closing the library also destroys the faces that belong to it.
    ~tFont() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // Sums the advances of the glyphs, not the extent of their ink. Each byte is used as one
    // character code, so the texts must be plain ASCII. A glyph that fails to load adds nothing,
    // matching DrawCentred, which skips it.
    int Width(const char* text, int pixels) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
        long w = 0;
        for (const char* p = text; *p; ++p) {
            if (FT_Load_Char(face, FT_ULong((unsigned char)*p), FT_LOAD_DEFAULT) == 0) w += face->glyph->advance.x;
        }
        // FreeType advances are in 64ths of a pixel. Summing before the shift drops a fraction
        // only once: 1824 gives 28 pixels.
        return int(w >> 6);
    }
    // Draws text centred on (cx, cy).
    void DrawCentred(tCanvas& c, const char* text, int pixels, double cx, double cy, tRgb col) {
        int width = Width(text, pixels);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
        int ascender = int(face->size->metrics.ascender >> 6), descender = int(face->size->metrics.descender >> 6);
        int penX = int(std::lround(cx - width / 2.0));
        // Centres the font's line height rather than the ink, so labels of one size share a
        // baseline. The descender is negative: with 14 and -4 the baseline lies 5 below cy and the
        // line reaches from 9 above to 9 below.
        int baseline = int(std::lround(cy + (ascender + descender) / 2.0));
        for (const char* p = text; *p; ++p) {
            if (FT_Load_Char(face, FT_ULong((unsigned char)*p), FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col2 = 0; col2 < g->bitmap.width; ++col2) {
                    // A bitmap row can take more bytes than its width, so rows are stepped by
                    // pitch.
                    unsigned char a = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col2];
                    // bitmap_top counts upwards from the baseline while canvas rows count
                    // downwards, hence the subtraction.
                    c.Blend(penX + g->bitmap_left + int(col2), baseline - g->bitmap_top + int(row), col, a / 255.0);
                }
            }
            penX += int(g->advance.x >> 6);
        }
    }
};

// With `alpha` false the opacity byte is dropped and plain RGB is written. Returns false when
// libpng reports a failure.
bool WritePng(const std::string& path, const tCanvas& c, bool alpha) {
    png_image image;
    // libpng's simplified interface expects a cleared structure with the version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(c.width);
    image.height = png_uint_32(c.height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels;
    if (alpha) {
        pixels = c.rgba;
    } else {
        pixels.reserve(size_t(c.width) * c.height * 3);
        for (size_t i = 0; i < c.rgba.size(); i += 4) pixels.insert(pixels.end(), &c.rgba[i], &c.rgba[i] + 3);
    }
    // The zero row stride tells libpng that the rows are packed without gaps, as both branches
    // above build them.
    int ok = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

// Matches on the key table's name. A null result sends DrawKey on to the arrow shapes.
const char* LabelOf(const tSkinKeyRow& row) {
    static const struct {
        const char* name;
        const char* label;
    } kLabels[] = {{"ZOUT", "ZOOM-"}, {"ZIN", "ZOOM+"}, {"PAGES", "PAGES"}, {"MENU", "MENU"},
                   {"ENTER", "ENTER"}, {"POWER", "PWR"}};
    for (const auto& l : kLabels) {
        if (std::strcmp(l.name, row.name) == 0) return l.label;
    }
    return nullptr;
}

// Draws one key, up or pressed, inside its rectangle.
void DrawKey(tCanvas& c, tFont& font, const tSkinKeyRow& row, bool down) {
    const double x = row.x, y = row.y, w = row.width, h = row.height;
    // A pressed cap slides 2 pixels down while the rim stays in place.
    const double inset = 3, shift = down ? 2 : 0;
    tRgb rim = {22, 24, 28};
    FillRoundRect(c, x + 1, y + 1, w - 2, h - 2, 12, rim, rim);
    tRgb top = down ? tRgb{58, 64, 72} : tRgb{120, 128, 140};
    tRgb bottom = down ? tRgb{44, 48, 54} : tRgb{72, 78, 88};
    // The cap is 2 pixels shorter than the inset alone would make it, which leaves room for the
    // shift. In a key 50 high it spans 3 to 45 when up and 5 to 47 when pressed, still 3 short of
    // the lower edge.
    FillRoundRect(c, x + inset, y + inset + shift, w - 2 * inset, h - 2 * inset - 2, 10, top, bottom);
    tRgb ink = down ? tRgb{200, 206, 214} : tRgb{245, 247, 250};
    double cx = x + w / 2, cy = y + h / 2 + shift;
    const char* label = LabelOf(row);
    if (label) {
        // Starting sizes only: the loop below shrinks the label until 6 pixels stay free on each
        // side, but stops at 9 even if it is still too wide.
        int size = std::strcmp(row.name, "ZOUT") == 0 || std::strcmp(row.name, "ZIN") == 0 ? 15 : 17;
        while (size > 9 && font.Width(label, size) > w - 12) --size;
        font.DrawCentred(c, label, size, cx, cy, ink);
        return;
    }
    // The arrow rocker: a triangle pointing the key's way.
    const double a = 14;
    // The tip lies 14 pixels from the centre and the base 8.4 pixels beyond it on the other side.
    // The names exclude each other, so at most one triangle is drawn.
    if (std::strcmp(row.name, "UPARROW") == 0) FillTriangle(c, cx, cy - a, cx - a, cy + a * 0.6, cx + a, cy + a * 0.6, ink);
    if (std::strcmp(row.name, "DOWNARROW") == 0) FillTriangle(c, cx, cy + a, cx - a, cy - a * 0.6, cx + a, cy - a * 0.6, ink);
    if (std::strcmp(row.name, "LEFTARROW") == 0) FillTriangle(c, cx - a, cy, cx + a * 0.6, cy - a, cx + a * 0.6, cy + a, ink);
    if (std::strcmp(row.name, "RIGHTARROW") == 0) FillTriangle(c, cx + a, cy, cx - a * 0.6, cy - a, cx - a * 0.6, cy + a, ink);
}

// EXIT and WAYPOINT have no key on the skin: the PC keys that press them, printed left of
// the power key below the product plate (artwork only; the key table is unchanged).
void DrawKeysWithoutPicture(tCanvas& c, tFont& font) {
    const char* const lines[] = {"EXIT: Esc", "WPT: X / F3"};
    const tSkinKeyRow& p = kProductArea;
    const tRgb ink = {170, 178, 190};
    const int size = 14;
    for (int i = 0; i < 2; ++i) {
        const int w = font.Width(lines[i], size);
        font.DrawCentred(c, lines[i], size, p.x + 10 + w / 2.0, p.y + p.height + 16 + i * 22, ink);
    }
}

// Paints from back to front, each layer covering the one before, so the order of the calls
// matters. Only the keys depend on `keysDown`, so the two pictures match everywhere else.
void DrawUnit(tCanvas& c, tFont& font, bool keysDown) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) c.Set(x, y, kMagenta);
    }
    // Housing: a hard edge against the magenta, then a lighter face with a soft edge.
    FillRoundRect(c, 24, 28, 918, 722, 70, {34, 37, 42}, {34, 37, 42}, false);
    // Lies 10 pixels inside the housing on every side, so its soft edge blends with the housing
    // colour and not with magenta.
    FillRoundRect(c, 34, 38, 898, 702, 62, {62, 67, 75}, {40, 44, 50});
    // Screen bezel around the 480 x 480 opening.
    FillRoundRect(c, kLcdLeft - 26, kLcdTop - 26, 480 + 52, 480 + 52, 18, {24, 26, 30}, {30, 33, 38});
    FillRoundRect(c, kLcdLeft - 4, kLcdTop - 4, 480 + 8, 480 + 8, 4, {10, 10, 12}, {10, 10, 12});
    for (int y = kLcdTop; y < kLcdTop + 480; ++y) {
        for (int x = kLcdLeft; x < kLcdLeft + 480; ++x) c.Set(x, y, {0, 0, 0});
    }
    // Keypad panel and the product plate (where clicks press nothing).
    FillRoundRect(c, 700, 66, 236, 410, 24, {48, 52, 59}, {42, 46, 52});
    const tSkinKeyRow& p = kProductArea;
    // Smaller than the area it stands for: 6 pixels in at the sides, 14 at the top and 16 at the
    // bottom.
    FillRoundRect(c, p.x + 6, p.y + 14, p.width - 12, p.height - 30, 14, {44, 48, 55}, {38, 42, 48});
    font.DrawCentred(c, "SONAR", 30, p.x + p.width / 2.0, p.y + 62, {214, 220, 228});
    font.DrawCentred(c, "FISHFINDER 480", 14, p.x + p.width / 2.0, p.y + 98, {150, 158, 170});
    font.DrawCentred(c, "DUAL FREQUENCY", 11, p.x + p.width / 2.0, p.y + 120, {120, 128, 140});
    for (int i = 0; i < kSkinKeyCount; ++i) {
        // A row whose bitmapUp is 0 has no picture and gets no button.
        if (kSkinKeys[i].bitmapUp != 0) DrawKey(c, font, kSkinKeys[i], keysDown);
    }
    DrawKeysWithoutPicture(c, font);
}

// The coordinates are fixed for a 64 x 64 canvas. What the shapes leave uncovered stays
// transparent, which is why main writes this picture with alpha.
void DrawIcon(tCanvas& c) {
    FillRoundRect(c, 2, 4, 60, 56, 10, {70, 76, 86}, {38, 42, 48});
    FillRoundRect(c, 8, 10, 36, 36, 3, {8, 40, 70}, {4, 20, 40});
    // A sonar return: bottom contour and a fish arch.
    for (int x = 9; x < 43; ++x) {
        // The cast cuts towards zero, so the contour stays within 31 to 37: at x = 13 the sine
        // term is about -3.95, giving row 31.
        int bottom = 34 + int(4 * std::sin(x * 0.35));
        for (int y = bottom; y < 45; ++y) c.Blend(x, y, {230, 160, 40}, 1.0);
    }
    FillTriangle(c, 20, 22, 26, 19, 32, 22, {240, 60, 40});
    for (int i = 0; i < 3; ++i) FillRoundRect(c, 48, 12 + i * 14, 10, 10, 3, {150, 158, 170}, {110, 118, 130});
}

// The right-click menu: three rows of kMenuRowHeight pixels inside a 1-pixel frame.
const char* const kMenuRows[][2] = {{"Screen Copy", "Ctrl+C"}, {"Keys", ""}, {"Exit", ""}};

void DrawMenu(tCanvas& c, tFont& font) {
    FillRoundRect(c, 0, 0, c.width, c.height, 0, {60, 64, 72}, {60, 64, 72}, false);
    // Filling all but the outermost pixel with a lighter colour leaves the first fill visible as
    // the frame. Radius 0 and hard edges keep that line sharp.
    FillRoundRect(c, 1, 1, c.width - 2, c.height - 2, 0, {238, 240, 243}, {226, 229, 233}, false);
    for (int i = 0; i < 3; ++i) {
        // The leading 1 skips the frame. With rows 24 high the centres would be at 13, 37 and 61.
        double cy = 1 + i * kMenuRowHeight + kMenuRowHeight / 2.0;
        int w = font.Width(kMenuRows[i][0], 14);
        font.DrawCentred(c, kMenuRows[i][0], 14, 14 + w / 2.0, cy, {20, 22, 26});
        if (*kMenuRows[i][1]) {
            int w2 = font.Width(kMenuRows[i][1], 12);
            // Right-aligned: the text ends 14 pixels before the right side whatever its width.
            font.DrawCentred(c, kMenuRows[i][1], 12, c.width - 14 - w2 / 2.0, cy, {90, 94, 102});
        }
    }
}

// The key help: which PC key presses which key of the unit.
void DrawHelp(tCanvas& c, tFont& font) {
    FillRoundRect(c, 0, 0, c.width, c.height, 0, {60, 64, 72}, {60, 64, 72}, false);
    FillRoundRect(c, 1, 1, c.width - 2, c.height - 2, 0, {238, 240, 243}, {226, 229, 233}, false);
    font.DrawCentred(c, "Key Help", 18, c.width / 2.0, 24, {20, 22, 26});
    const char* const pairs[][2] = {{"ENT", "Enter"},  {"EXIT", "Esc"},  {"PAGES", "F1"},
                                    {"MENU", "F2"},    {"WPT", "F3"},    {"ZOUT", "- (Number pad minus)"},
                                    {"ZIN", "+ (Number pad plus)"},      {"PWR", "End"}};
    // The count must match the table. Rows are 24 apart, from 58 to 226, and the closing line
    // below repeats the 8 in its own position, 256.
    for (int i = 0; i < 8; ++i) {
        double cy = 58 + i * 24;
        int w = font.Width(pairs[i][0], 14);
        font.DrawCentred(c, pairs[i][0], 14, 40 + w / 2.0, cy, {20, 22, 26});
        int w2 = font.Width(pairs[i][1], 14);
        font.DrawCentred(c, pairs[i][1], 14, 140 + w2 / 2.0, cy, {40, 44, 52});
    }
    font.DrawCentred(c, "The arrow keys control the arrow rocker key.", 13, c.width / 2.0, 58 + 8 * 24 + 6,
                     {40, 44, 52});
    // The button spans the last 44 to 14 pixels of the height, so its label is centred 29 above
    // the lower side.
    FillRoundRect(c, c.width / 2.0 - 40, c.height - 44, 80, 30, 6, {120, 128, 140}, {72, 78, 88});
    font.DrawCentred(c, "OK", 15, c.width / 2.0, c.height - 29, {245, 247, 250});
}

} // namespace

int main(int argc, char** argv) {
    const char* fontPath = nullptr;
    const char* outDir = nullptr;
    // Takes the arguments in pairs. An unknown option is passed over with its value, a last option
    // without a value is ignored, and a repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--font") == 0) fontPath = argv[i + 1];
        if (std::strcmp(argv[i], "--out") == 0) outDir = argv[i + 1];
    }
    if (!fontPath || !outDir) {
        std::fprintf(stderr, "usage: skin_generator --font FILE.ttf --out DIR\n");
        return 2;
    }
    tFont font;
    if (!font.Open(fontPath)) {
        std::fprintf(stderr, "skin_generator: cannot load the font %s\n", fontPath);
        return 1;
    }
    std::string dir = outDir;
    tCanvas up(kSkinWidth, kSkinHeight), down(kSkinWidth, kSkinHeight), icon(64, 64);
    DrawUnit(up, font, false);
    DrawUnit(down, font, true);
    DrawIcon(icon);
    tCanvas menu(kMenuWidth, kMenuHeight), help(kHelpWidth, kHelpHeight);
    DrawMenu(menu, font);
    DrawHelp(help, font);
    // Stops at the first picture that cannot be written; those written before it stay on disk.
    if (!WritePng(dir + "/skin.png", up, false) || !WritePng(dir + "/skin_down.png", down, false) ||
        !WritePng(dir + "/icon.png", icon, true) || !WritePng(dir + "/menu.png", menu, false) ||
        !WritePng(dir + "/help.png", help, false)) {
        std::fprintf(stderr, "skin_generator: cannot write into %s\n", outDir);
        return 1;
    }
    return 0;
}
