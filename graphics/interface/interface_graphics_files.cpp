/*
 * Forwards the palette export and the bitmap writer to free functions of the same names.
 */
#include "graphics/files/bmp_writer.h"
#include "graphics/files/palette_export.h"
#include "graphics/interface/interface_graphics.h"

// The leading :: reaches the free function; without it the method would call itself.
u32 tInterfaceGraphics::ExportPaletteJascPal() { return ::ExportPaletteJascPal(); }

u32 tInterfaceGraphics::WriteBmpFile(const char* fileName, const void* pixels, const i32* width,
                                     const i32* height, const u32* bitsPerPixel, const u32* colorCount,
                                     const u8* colorTable) {
    if (!width || !height || !bitsPerPixel || !colorCount) return 0;
    return ::WriteBmpFile(fileName, pixels, *width, *height, *bitsPerPixel, *colorCount, colorTable);
}
