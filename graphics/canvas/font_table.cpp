#include "graphics/canvas/font_table.h"

namespace {

const tFont* const kFontTable[kFontCount] = {};

} // namespace

const tFont* FontTableEntry(i32 id) {
    return id >= 0 && id < kFontCount ? kFontTable[id] : nullptr;
}
