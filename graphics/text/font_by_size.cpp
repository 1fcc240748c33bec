/*
 * Picks a font by walking its family, first by size and then by the width of the text.
 */
#include "graphics/text/font_by_size.h"

#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/font_family.h"
#include "graphics/text/text_extent.h"
#include "lib/text/string.h"

i32 FindFontBySize(i32 fontId, const tString& text, i32 wantedSize, i32 maxWidth, i32& outFontId) {
    outFontId = 0;
    if (!FontTableEntry(fontId)) return 1;
    i32 id = fontId;
    for (i32 up = LargerFontId(id); up >= 0 && FontTableEntry(up)->size <= wantedSize; up = LargerFontId(id)) id = up;
    // At most one of these two loops moves. With sizes 10, 12 and 14, starting at 12 and wanting
    // 11 gives 10.
    for (i32 down = SmallerFontId(id); down >= 0 && FontTableEntry(id)->size > wantedSize; down = SmallerFontId(id))
        id = down;
    tTextSize size;
    for (;;) {
        GetTextExtent(FontTableEntry(id), text, size);
        const i32 smaller = SmallerFontId(id);
        // At the smallest font the text may still be too wide.
        if (size.width <= maxWidth || smaller < 0) break;
        id = smaller;
    }
    outFontId = id;
    return 0;
}
