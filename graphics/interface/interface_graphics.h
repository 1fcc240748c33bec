// tInterfaceGraphics: the Graphics package's call interface (package id 9), built on the
// caller's stack. Each operation takes its arguments by pointer, calls the graphics server
// directly under the server lock and returns 0 when done, non-zero otherwise, zeroing its
// outputs on failure.
#pragma once

#include "graphics/package/graphics_package.h"
#include "graphics/server/graphics_server.h"
#include "kernel/handle.h"
#include "kernel/package.h"
#include "kernel/types.h"

class tCanvas;
class tString;
struct tRawImage;
struct tRect;
struct tTextSize;

// ---- Canvases ---------------------------------------------------------------------
// A canvas size as the callers pack it.
struct tCanvasSize {
    i16 width = 0;
    i16 height = 0;
};

// Living canvases may charge at most this many bytes together.
inline constexpr u64 kCanvasBudgetBytes = 9496936;

// The canvas a handle names, or null when it names none.
tCanvas* CanvasOfHandle(const tHandle& handle);
// ---- Canvases end -----------------------------------------------------------------

// The screen as GetScreenInfo describes it. The values as built are the ones a failed
// call leaves; the screen's own come from GetScreenInfo.
struct tScreenInfo {
    u16 first = 0;
    u16 greyLevels = 0;
    u16 width = 0;
    u16 height = 0;
    u16 fifth = 1;
    u16 sixth = 1;
    f64 scale = 1.0;
};

class tInterfaceGraphics : public tPackage {
public:
    tInterfaceGraphics() : tPackage(kGraphicsPackageId) {}

    // ---- Canvases (interface_graphics_canvas.cpp) ----------------------------------
    // A canvas under the budget, entered in the resource registry; its handle in
    // *handle. 1 (no handle) for an empty size, an exceeded budget (traced), or a
    // canvas that came out unusable.
    u32 CreateCanvas(const tCanvasSize* size, const u32* maskWanted, const i32* kind,
                     const u8* bpp8, tResourceHandle* handle);
    // The canvas's size; 1 and (0, 0) when the handle names no canvas.
    u32 GetCanvasSize(const tHandle* handle, i16* width, i16* height);
    // Shows the canvas on the screen; 1 when the handle names no canvas or the canvas
    // cannot be shown.
    u32 FlushCanvas(const tHandle* handle);
    // Points the canvas at the screen buffer's pixels; 1 as for FlushCanvas.
    u32 AttachScreen(const tHandle* handle);
    // The board's display-refresh hook (nothing to do on the host).
    u32 RefreshLcd();
    // The screen description: 0, 16 grey levels, 480 x 480, 20, 10 and scale 1.0.
    u32 GetScreenInfo(tScreenInfo* info);
    // ---- Canvases end --------------------------------------------------------------

    // ---- Palette, schemes, backlight, display options, inversion -------------------
    // (interface_graphics_display.cpp)
    // Display option record 1: the defaults, overwritten by the stored record; when there
    // is none or it is cut short, the record as it then stands is written back.
    u32 GetDisplayOptions(tDisplayOptions* record);
    // Writes record 1 and applies it to the display (the flag word is the callers' and
    // changes nothing here).
    u32 SetDisplayOptions(const tDisplayOptions* record, const u32* applyFlag);
    // Writes record 2 and copies it into the user scheme.
    u32 SetDisplayBytes(const tDisplayBytes* record);
    // Record 2, or an empty record (written back) when there is none or it is cut short.
    u32 GetDisplayBytes(tDisplayBytes* record);
    u32 GetSchemeColor(const u32* colorId, u8* index);
    u32 SetPaletteEntry(const u32* index, const u8* red, const u8* green, const u8* blue);
    u32 GetPaletteEntry(const u32* index, u8* red, u8* green, u8* blue);
    u32 SetPaletteBank(const i32* bank);
    u32 GetPaletteBank(i32* value);
    u32 SetBacklight(const u8* on);
    u32 GetBacklight(u8* on);
    u32 ToggleBacklight();
    // The display inversion flag (the server's second flag byte): while set the screen
    // shows grey g as 15 - g.
    u32 SetInvert(const u8* on);
    u32 ToggleInvert();
    u32 GetInvert(u8* on);
    u32 GetSpareFlag(u8* flag) { return GetInvert(flag); }
    // ---- Palette end ---------------------------------------------------------------

    // ---- Image groups (interface_graphics_images.cpp) ------------------------------
    // The image-group operations of the graphics server (graphics/images/image_groups.h)
    // with the same results; the sizes are zeroed on failure.
    u32 SetImageGroupSize(const i32* group, const i32* imageCount, const i32* aliasCount);
    u32 ClearImageGroup(const i32* group);
    u32 RegisterAlias(const i32* group, const i32* index, const i32* aliasId);
    u32 SetImage(const i32* group, const i32* index, const tRawImage* image, const u32* hotSpot);
    // SetImage of the image at half its size (HalveRawImage), the hot spot halved too.
    u32 SetImageHalfSize(const i32* group, const i32* index, const tRawImage* image, const u32* hotSpot);
    u32 SetImageRef(const i32* group, const i32* index, const tRawImage* image,
                    const u32* hotSpot);
    u32 GetImageRef(const i32* group, const i32* index, tRawImage* image);
    u32 GetImageSize(const i32* group, const i32* index, i16* width, i16* height);
    // ---- Image groups end ----------------------------------------------------------

    // ---- Palette and bitmap files (interface_graphics_files.cpp) -------------------
    // The palette as a JASC-PAL file on the first card that takes it
    // (graphics/files/palette_export.h): 0 written, 1 not.
    u32 ExportPaletteJascPal();
    // A BMP file of the pixels (graphics/files/bmp_writer.h): 1 written, 0 not (also for
    // a null argument).
    u32 WriteBmpFile(const char* fileName, const void* pixels, const i32* width, const i32* height,
                     const u32* bitsPerPixel, const u32* colorCount, const u8* colorTable);
    // ---- Palette and bitmap files end ----------------------------------------------
    // ---- Fonts and text measuring (interface_graphics_text.cpp) --------------------
    // The measuring operations of graphics/text/ for a font id. Each gives 1 for an id
    // outside 0..26 or without a font, or for a null argument, with every non-null output
    // zeroed (out texts empty).
    u32 GetFontMetrics(const i32* fontId, i32* height, i32* descent, i32* size, i32* halo);
    u32 GetTextSize(const i32* fontId, const tString* text, tTextSize* size);
    // The box of the pixels DrawText(x, y, flags, 0, text) sets in the font
    // (graphics/text/text_ink.h); invalid when nothing is drawn.
    u32 GetTextInkBox(const i32* fontId, const tString* text, i32 x, i32 y, u32 flags, tRect* box);
    u32 GetTextRangeSize(const i32* fontId, const i32* first, const i32* last, const tString* text,
                         tTextSize* size, i32* rangeWidth, i32* rangeStart);
    u32 WrapText(const i32* fontId, const tString* text, const i32* width, tString* out, tTextSize* size);
    u32 FitText(const i32* fontId, const tString* text, const i32* maxWidth, const i32* maxHeight,
                i32* outFontId, tString* out, tTextSize* size);
    u32 ShrinkTextToFit(const i32* fontId, const tString* text, const i32* width, const i32* maxHeight,
                        i32* outFontId, tString* out, tTextSize* size);
    u32 FindFontBySize(const i32* fontId, const tString* text, const i32* wantedSize, const i32* maxWidth,
                       i32* outFontId);
    // The name later callers use for FitText (the flasher passes its maximum height as 1).
    u32 GetRichTextSize(const i32* fontId, const tString* text, const i32* maxWidth, const i32* maxHeight,
                        i32* outFontId, tString* out, tTextSize* size) {
        return FitText(fontId, text, maxWidth, maxHeight, outFontId, out, size);
    }
    // ---- Fonts and text measuring end ----------------------------------------------
};
