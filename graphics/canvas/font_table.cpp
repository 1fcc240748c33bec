#include "graphics/canvas/font_table.h"

#include "graphics/fonts/font_data.h"

const tFont* FontTableEntry(i32 id) {
    return id >= 0 && id < kFontCount ? EmbeddedFont(id) : nullptr;
}
