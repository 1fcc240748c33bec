// tCanvas: the drawing surface of the Graphics package.
//
// A bitmap of grey levels (4 bpp) or palette indices (8 bpp, the sonar's canvases) with a
// clip rectangle, 18 colour slots, a current font, image group and image, a dash pattern
// and a stack of saved drawing states. Windows and controls reach a canvas through its
// resource handle (graphics/interface/interface_graphics.h).
//
// The core lives in canvas_*.cpp beside this header: life and budget (canvas_life.cpp),
// drawing state (canvas_state.cpp), the plot primitive (canvas_pixels.cpp) and the flush
// to the screen (canvas_flush.cpp). Each further family of drawing operations (lines
// and circles, boxes and fills, blits, text) declares its block of methods below and
// implements it in .cpp files of its own, drawing through the primitives of this core:
// PutPixel / Bitmap() for the canvas's layout, Clip() and Slot() for the state.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "kernel/resource_object.h"
#include "kernel/types.h"

class tString;
struct tFont;
struct tImageGroup;

inline constexpr u32 kColorSlotCount = 18;
inline constexpr i32 kStateStackDepth = 10;

// Canvas kinds given at construction.
inline constexpr i32 kCanvasOwnBufferAfterFrame = 1; // waits for a flush in progress first
inline constexpr i32 kCanvasSharedScreen = 3;        // the one shared screen-canvas buffer
inline constexpr i32 kCanvasScreenPixels = 4;        // draws straight into the screen
// The sonar chart views' kinds: own-buffer canvases, made 8 bpp by their creator, their
// pixels raw samples (primary views) or sonar palette indexes (derived views).
inline constexpr i32 kCanvasChartPrimary = 0;
inline constexpr i32 kCanvasChartDerived = 2;
inline constexpr i32 kCanvasChartSecondChannel = 5;

// The shared screen-canvas buffer: one per process, one holder at a time.
inline constexpr u32 kSharedCanvasBytes = 136242;
inline constexpr u32 kSharedCanvasMaskWords = 9063;

// Colour slot roles the core itself uses.
inline constexpr u32 kSlotDraw = 0;
inline constexpr u32 kSlotFill = 5;
inline constexpr u32 kSlotHalo = 16;
inline constexpr u32 kSlotDashGap = 17;

// Image values with a meaning of their own.
inline constexpr u8 kPixelTransparent = 1;

// One bit a pixel, (width + 31) / 32 words a row; carried for other subsystems.
using tPixelMask = tCountedRef<u32, &DeletePlainBlock>;

struct tClipRect {
    i16 left = 0;
    i16 top = 0;
    i16 right = 0;
    i16 bottom = 0;

    bool Contains(i32 x, i32 y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The dash pattern of dashed lines. A short pattern (length 1..32) rotates through
// `bits` with `rotationMask` marking its top bit; a long one (length 33 or more) is an
// on-run of `onRun` set bits followed by `length - onRun` gap steps, counted down.
struct tDashPattern {
    u32 bits = 0;
    u32 rotationMask = 0;
    i32 countdown = 0;
    u32 onRun = 0;
    u32 length = 0;
    u32 spare = 0;
};

// What SaveState / RestoreState keep.
struct tDrawState : tHeapObject {
    const tFont* font = nullptr;
    tDashPattern dash;
    tClipRect clip;
    // The current image of the current group; also the tile of the pattern operations.
    tByteMatrixRef image;
    u32 spare = 0;
    u8 slots[kColorSlotCount] = {};
    tImageGroup* group = nullptr;
};

class tCanvas : public tResourceObject {
public:
    // Never fails outright, but may leave the canvas without pixels (IsUnusable): the
    // creator then discards it. Width and height are at least 1 (the creator checks).
    tCanvas(i32 width, i32 height, bool maskWanted, i32 kind, bool bpp8);
    ~tCanvas() override;

    // The bytes a canvas of this size would charge against the canvas budget.
    static u64 GetByteSize(i32 width, i32 height, bool maskWanted, i32 kind, bool bpp8);

    // No pixels, or a wanted mask that does not exist.
    bool IsUnusable() const;

    // ---- Drawing state (canvas_state.cpp) --------------------------------------------
    // Normalised (edges in order) and clamped to the bitmap.
    void SetClipRect(i32 left, i32 top, i32 right, i32 bottom);
    tClipRect GetClipRect() const { return state_.clip; }

    // Each returns false, changing nothing, for a slot, palette index, colour id or
    // group outside its table. 4-bpp canvases keep grey levels in their slots; 8-bpp
    // canvases keep palette indices (their pixels are palette indices).
    bool SetColorSlot(i32 slot, u8 value);
    bool SetColor(i32 slot, i32 paletteIndex);
    bool SetSchemeColor(i32 slot, i32 colorId);
    u8 Slot(u32 slot) const { return state_.slots[slot]; }

    // Stores the id; a font id of the table without a font is traced ("%i").
    void SelectFont(i32 id);
    i32 FontId() const { return fontId_; }
    const tFont* CurrentFont() const { return state_.font; }

    bool SelectImageGroup(i32 group);
    // With a current group of n images: index above n selects image 0 (when there is
    // one), 0..n-1 selects that image; negative, n, an empty group or no group: nothing.
    bool SelectImage(i32 index);
    const tByteMatrix* CurrentImage() const { return state_.image.Get(); }
    const tImageGroup* CurrentImageGroup() const { return state_.group; }

    void SetDashPattern(u32 bits, u32 length);
    const tDashPattern& DashPattern() const { return state_.dash; }

    // At most 10 levels; further saves and restores do nothing.
    void SaveState();
    void RestoreState();
    i32 StateDepth() const { return stateDepth_; }

    // ---- Plot primitive (canvas_pixels.cpp) ------------------------------------------
    // Writes value at (x, y) in the canvas's layout when (x, y) lies inside the bitmap;
    // no clip test.
    void PutPixel(i32 x, i32 y, u8 value);
    // The pixel at (x, y), 0 outside the bitmap or without pixels.
    u8 GetPixel(i32 x, i32 y) const;
    // Slot 0 at (x, y) when inside the clip rectangle.
    void SetPixel(i32 x, i32 y);
    // The current image as a tile of power-of-two size: its pixel at (x AND (w - 1),
    // y AND (h - 1)) at (x, y) unless it is transparent; nothing without a current image.
    void PlotPattern(i32 x, i32 y);

    // ---- Screen (canvas_flush.cpp) ---------------------------------------------------
    // Only a 4-bpp canvas of the screen's size can be shown; others are refused with a
    // trace line (false).
    bool Flush();
    bool AttachScreenPixels();

    // ---- Further drawing operations declare their blocks here ------------------------

    // ---- Boxes, fills and shapes (graphics/boxes/) -------------------------------------
    // A box with corners (x0, y0) and (x1, y1), inclusive, in one of the numbered styles
    // (box_styles.h). The drawing state is kept in a copy of its own and put back at the
    // end, so no slot change outlasts the call (the state stack may be full). `extra` is
    // carried for the callers and has no effect.
    void DrawBox(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, u32 extra = 0);
    // A line x0..x1 at y in slot 0 (when xm > x0), then in slot 5 the part
    // x0..x0 + (x1 - xm) / 2 (when xm > x0) and x1 - (x1 - xm) / 2..x1 (when xm <= x1).
    void DrawSplitBar(i32 x0, i32 y, i32 xm, i32 x1);
    // Three points rotated by `degrees` and multiplied by `scale` (0: as given) about
    // `origin`, then filled in slot 5 (styles 2, 3, 4) and outlined in slot 0 (styles 0,
    // 1, 3, 4; style 1 with 2-pixel edges), all inside the clip rectangle.
    void DrawRotatedTriangle(const i16 points[6], i32 style, i32 degrees, i32 scale,
                             const i16 origin[2], u32 extra = 0);
    // Columns x0..x1 - 1 of row y from the current image as a tile repeated from (0, 0);
    // its transparent pixels leave the canvas. Bounded by the bitmap.
    void FillPatternSpan(i32 x0, i32 y, i32 x1);
    // Triangles of consecutive (x, y, value) triples, value shaded across each triangle;
    // a triangle with a corner outside the bitmap is skipped.
    void FillTriangleStrip(const i32* vertices, i32 count);
    // A Catmull-Rom curve through `count` points (x, y pairs; at least 4), `steps` points a
    // segment joined by 1-pixel lines inside the clip; equal first and last points close it.
    void DrawCurve(const i16* points, i32 count, i32 steps, f32 tension = 0.5f);

    // ---- Lines, circles, ellipses (graphics/lines/) ----------------------------------
    // Spans in slot 0. The raw ones ignore the clip rectangle; the bitmap bounds them.
    // DrawHLineRaw draws nothing when x1 < x0, DrawVLineRaw nothing when y1 < y0.
    void DrawHLineRaw(i32 x0, i32 y, i32 x1);
    void DrawVLineRaw(i32 x, i32 y0, i32 y1);
    // Clipped spans; the ends are put in order first.
    void DrawHLine(i32 x0, i32 y, i32 x1);
    void DrawVLine(i32 x, i32 y0, i32 y1);
    void DrawHLineColor(i32 x0, i32 y, i32 x1, u8 value, u32 ignored);
    // Rows y0..y1 of x0..x1 in value, bounded by the bitmap (not the clip).
    void FillRectBounds(i32 x0, i32 y0, i32 x1, i32 y1, u8 value, u32 ignored);

    // False when both ends lie strictly beyond one clip edge.
    bool LineMeetsClip(i32 x0, i32 y0, i32 x1, i32 y1) const;
    // Clips the segment to the clip rectangle (edges inclusive); false when nothing
    // remains.
    bool ClipLine(i32& x0, i32& y0, i32& x1, i32& y1) const;

    // Line styles 0-6 (7 and above draw as 0). Without the clip flag the line is bounded
    // by the bitmap only.
    void DrawLine(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, bool clip, u32 ignored);
    // Circle styles 0-7, ellipse styles 0-6. A radius below 0 or above kMaxCurveRadius
    // (8 times the largest canvas) draws nothing.
    static constexpr i32 kMaxCurveRadius = 262144;
    void DrawCircle(i32 cx, i32 cy, i32 r, i32 style);
    void DrawEllipse(i32 cx, i32 cy, i32 rx, i32 ry, i32 style);

    // Slot 0 when bit 0 of the dash pattern is set and (x, y) is inside the clip; then
    // the short pattern turns one step left.
    void PlotDashed(i32 x, i32 y);
    // (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), each only inside the clip.
    void PlotBlock(i32 x, i32 y);
    // One point of a dashed line (style 4): the pattern steps right; an on bit plots slot
    // 0, an off bit slot 17 unless it holds 1. No clip test; the bitmap bounds it.
    void PlotDashStep(i32 x, i32 y);
    // Turns the dash pattern back one step, so that the next line continues it.
    void TurnDashBack();

    // ---- Blits (graphics/blit/) ---------------------------------------------------------
    // Image values in 4-bit bitmaps: 1 transparent, 2 and 3 replaced by two colours (the
    // operation's; mostly slots 0 and 5), the rest copied. Sources are read in their own
    // layout and the canvas written in its own: onto 8-bpp canvases a 4-bit value g goes
    // as palette index 16 + g (the grey ramp), colour slots as they are (indices); 8-bit
    // sources onto 4-bpp canvases go through the palette, or as their low 4 bits where
    // noted. Nothing ever touches a pixel outside the bitmaps.

    // Clipped to the clip rectangle (the part cut off is skipped in the source too).
    // Transparent: 2 and 3 both become `colour`. Plain: the source's values, converted
    // between depths (an 8-bit source onto 4 bpp by its low 4 bits).
    void DrawBitmap(i32 x, i32 y, const tByteMatrix& bitmap, u8 colour, bool transparent);
    // An image of the current group by index (below 10000) or alias (10000 + k); 20000
    // and anything missing draw nothing (false). Optionally moved by the hot spot and
    // surrounded by a halo of slot 16; 2 -> slot 0, 3 -> slot 5.
    bool DrawImage(i32 x, i32 y, i32 imageId, bool useHotSpot, bool halo);
    // The image at a wrapped position, in up to four parts; 2 -> slot 0, 3 -> slot 5.
    bool DrawImageWrapped(i32 x, i32 y, i32 imageId);
    // A raw image of palette indices, width x height bytes, written without the clip
    // (the bitmap bounds it); transparent: 255 leaves the pixel, 254 paints slot 0.
    void DrawRawImage(i32 x, i32 y, const u8* pixels, i32 width, i32 height, bool transparent);
    // Source row r (runLength bytes; 255 ends its visible part) written at rows y - r and
    // y + r, columns x + i and x - i: quadrant 0 up-right, 1 up-left, 2 down-left,
    // 3 down-right, each byte through its quadrant's 256-entry map to a palette index.
    // No clip; the bitmap bounds it.
    void DrawMirroredRuns(i32 x, i32 y, const u8* runs, i32 runLength, i32 rows,
                          const u8* const quadrantMaps[4]);
    // The same mirroring of a quadrant mask (width bytes a row), whose 255 bytes anywhere
    // in a row leave their pixels (the flasher's ring, whose rows start inside its hole).
    // Clipped to the clip rectangle.
    void DrawMirroredMask(i32 x, i32 y, const u8* mask, i32 width, i32 rows, const u8* const quadrantMaps[4]);
    // A w x h rectangle of `source` at (sx, sy) to (dx, dy), both positions wrapped around
    // their canvases; with zoom n > 1 the source advances n pixels a destination pixel.
    // No clip. False when nothing could be copied.
    bool DrawCanvasRegion(i32 sx, i32 sy, i32 w, i32 h, i32 dx, i32 dy, const tCanvas& source,
                          i32 zoom);
    // The w x h rectangle at (sx, sy) of `source` to (dx, dy), clipped; destination pixels
    // whose source falls outside `source` are filled with slot 5. Transparent: 2 -> slot
    // 0, 3 -> slot 5; else a plain copy.
    void DrawBitmapHandle(i32 dx, i32 dy, const tByteMatrix& source, i32 sx, i32 sy, i32 w,
                          i32 h, bool transparent);
    // Moves the pixels of the rectangle (cut to the bitmap) by (dx, dy) inside it; what
    // moves out of it is lost, what it uncovers keeps its pixels.
    void ScrollRegion(i32 x, i32 y, i32 w, i32 h, i32 dx, i32 dy);
    // Rows of w pixels from `source` at (sx, sy) to (dx, dy): destination row k takes
    // source row (k x step) >> 16, step = n x 65536 / d; nothing unless n / d >= 1 and
    // d > 0. Clipped; stops at the source's last row.
    void StretchRows(i32 dx, i32 dy, const tByteMatrix& source, i32 sx, i32 sy, i32 w, i32 rows,
                     i32 n, i32 d);
    // A w x rows region of `source` at (sx, sy) to (dx, dy), both positions wrapping
    // around their canvases as in DrawCanvasRegion: destination row k takes source row
    // sy + k x n / d (nearest row; n > d shrinks, n < d stretches). No clip. False when
    // nothing could be copied (no pixels, a ratio or size below 1, bit depths differ).
    bool StretchCanvasRegion(i32 sx, i32 sy, i32 w, i32 rows, i32 dx, i32 dy, const tCanvas& source,
                             i32 n, i32 d);
    // Nearest neighbour from the source rectangle to the destination rectangle in 8.8
    // steps; source value 1 skipped. Clipped; nothing for an empty rectangle.
    void DrawBitmapScaled(i32 sx, i32 sy, i32 sw, i32 sh, i32 dx, i32 dy, i32 dw, i32 dh,
                          const tByteMatrix& bitmap);
    // Every factor-th pixel of every factor-th row at (x, y); clipped; nothing for a
    // factor below 1. An 8-bit source onto 4 bpp by its low 4 bits.
    void DrawBitmapShrunk(i32 x, i32 y, const tByteMatrix& bitmap, i32 factor);
    // Scales the rows bandTop..bandBottom in place by n / d, anchored at the band's top:
    // rows duplicated when enlarging, dropped when reducing; rows left uncovered get
    // slot 5. Nothing for n or d below 1.
    void ZoomRows(i32 bandTop, i32 bandBottom, i32 n, i32 d);

    // ---- Text drawing (graphics/text/) -----------------------------------------------
    // The text at (x, y) in the current font with the placement and effect flags of
    // graphics/text/text_flags.h; rotate non-zero turns it a quarter turn counter-clockwise.
    void DrawText(i32 x, i32 y, u32 flags, i32 rotate, const tString& text);
    // The text at a wrapped position, in up to four parts over the canvas's edges.
    void DrawTextWrapped(i32 x, i32 y, const tString& text);
    // An edit field's text with a highlight behind characters first..last (range form) or
    // a caret at first (caret form).
    static constexpr i32 kEditRange = 0;
    static constexpr i32 kEditCaret = 1;
    void DrawEditText(i32 x, i32 y, i32 first, i32 last, const tString& text, u32 flags,
                      i32 padAbove, i32 padBelow, i32 form);
    // One pass of a text's lines in one colour from a pen position (graphics/text/
    // text_run.h): glyphs or their halos, straight or turned, inside a window of the
    // canvas.
    struct tTextRun;
    void DrawTextRun(const tString& text, const tTextRun& run);
    // ---- Text drawing end ------------------------------------------------------------

    // ---- Text measuring (graphics/text/) ---------------------------------------------
    // The width of one line of text in the font: its glyphs' pen steps less one spacing
    // (combining glyphs add nothing), never below 0; 0 without a font.
    static i32 TextWidth(const tString& text, const tFont* font);

    // ---- Fields the interface and tests read ------------------------------------------
    const tByteMatrix& Bitmap() const { return bitmap_; }
    i32 Width() const { return bitmap_.width; }
    i32 Height() const { return bitmap_.height; }
    bool Is8bpp() const { return bpp8_ != 0; }
    u8 Enabled() const { return enabled_; }
    void SetEnabled(u8 on) { enabled_ = on; }
    u32 ChargedBytes() const { return chargedBytes_; }
    bool HoldsSharedBuffer() const { return sharedBytes_ != 0; }
    bool HasMask() const { return mask_.Get() != nullptr; }
    // Offset of pixel (0, 0) from the data pointer, in nibbles (4 bpp) or bytes (8 bpp).
    u32 PixelBase() const { return pixelBase_; }
    u8* PixelData() const { return bitmap_.data.Get(); }

    // Whether the one shared screen-canvas buffer is held by a canvas (tests).
    static bool SharedBufferInUse();

private:
    void TakeSharedBuffer(i32 width, i32 height);
    void TakeOwnBuffer();
    void TakeScreenPixels();
    void RecomputePixelBase() { pixelBase_ = 0; }
    bool ShowsOnScreen(const char* operation) const;

    tByteMatrix bitmap_;
    u8 enabled_ = 1;
    u32 chargedBytes_ = 0;
    u32 sharedBytes_ = 0;
    u32 maskWanted_ = 0;
    u32 pixelBase_ = 0;
    tDrawState state_;
    tPixelMask mask_;
    u32 maskWordsPerRow_ = 0;
    i32 fontId_ = 0;
    i32 stateDepth_ = 0;
    tCountedRef<tDrawState, &DeleteObject<tDrawState>> saved_[kStateStackDepth];
    u8 bpp8_ = 0;
};
