// Rendering a raw 8-bit image into a 4-bpp bitmap of grey levels: two pixels a byte, the
// first in the high nibble; an odd width leaves 0 in the low nibble of each row's last
// byte.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "graphics/images/raw_image.h"
#include "kernel/types.h"

// The grey of each byte value, read under the server lock.
struct tGreyTable {
    u8 grey[256];
};
// Colour ids through the active scheme and the palette; ids of 225 and above give the
// grey of palette index 0.
tGreyTable ColorIdGreys();
// Palette indices through the palette.
tGreyTable PaletteGreys();

// A fresh bitmap, or null when the heap cannot hold it or the image is empty or wider
// than a bitmap's width field holds.
tByteMatrixRef RenderImage(const tRawImage& image, const tGreyTable& greys);
