/*
 * Measures a whole text as one run; 0 without a font.
 */
#include "graphics/canvas/canvas.h"
#include "graphics/text/text_lines.h"
#include "lib/text/string.h"

i32 tCanvas::TextWidth(const tString& text, const tFont* font) {
    return font ? TextRunWidth(*font, text, 0, text.Length()) : 0;
}
