/*
 * Steps between neighbouring fonts; -1 at a gap or table end is what stops callers' loops.
 */
#include "graphics/text/font_family.h"

#include "graphics/canvas/font_table.h"

namespace {

i32 Neighbour(i32 id, i32 step) {
    if (!FontTableEntry(id) || !FontTableEntry(id + step)) return -1;
    return id + step;
}

} // namespace

i32 SmallerFontId(i32 id) { return Neighbour(id, -1); }
i32 LargerFontId(i32 id) { return Neighbour(id, 1); }
