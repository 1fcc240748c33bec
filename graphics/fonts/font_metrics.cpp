/*
 * Looks the id up once and copies four fields through a helper that tolerates null outputs; a
 * missing font gives zeros and result 1.
 */
#include "graphics/fonts/font_metrics.h"

#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_records.h"

i32 GetFontMetrics(i32 id, i32* height, i32* descent, i32* size, i32* halo) {
    const tFont* font = FontTableEntry(id);
    auto put = [](i32* out, i32 value) {
        if (out) *out = value;
    };
    put(height, font ? font->height : 0);
    put(descent, font ? font->descent : 0);
    put(size, font ? font->size : 0);
    put(halo, font ? font->halo : 0);
    return font ? 0 : 1;
}
