#include "graphics/colors/color_registry.h"

#include "graphics/colors/palette_indices.h"

namespace {

// The short names the registry's scheme columns use.
constexpr u8 B = kPaletteBlack;
constexpr u8 L = kPaletteLight;
constexpr u8 D = kPaletteDark;
constexpr u8 W = kPaletteWhite;
constexpr u8 N = kPaletteNone;
constexpr u8 G(u32 grey) { return PaletteOfGrey(grey); }

} // namespace

// Declared extern in the header, so the constant has external linkage.
constexpr tColorRow kColorRows[] = {
#define FF_COLOR(name, id, user, day, alt, night) {#name, id, user, {day, alt, night}},
#include "graphics/colors/color_registry.inc"
#undef FF_COLOR
};

namespace {

constexpr u32 kRowCount = sizeof kColorRows / sizeof kColorRows[0];
constexpr const tColorRow* kRows = kColorRows;

constexpr bool IdsAscendAndFit() {
    for (u32 i = 0; i < kRowCount; ++i) {
        if (kRows[i].id >= kColorIdCount) return false;
        if (i > 0 && kRows[i].id <= kRows[i - 1].id) return false;
    }
    return true;
}
static_assert(IdsAscendAndFit(), "registry rows must be in ascending id order, each id once, below 225");

// Black, the two fixed greys, white, none, and the grey ramp.
constexpr bool IsAllowedIndex(u8 index) {
    return index == B || index == L || index == D || index == W || index == N ||
           (index >= kPaletteRampFirst && index < kPaletteRampFirst + 16);
}
constexpr bool IsImageValueIndex(u8 index) { return index >= G(1) && index <= G(3); }
constexpr bool IsImageValueId(u32 id) {
    return id == kColorImageTransparent || id == kColorImageSlot0 || id == kColorImageSlot5;
}

constexpr bool IndicesAllowed() {
    for (u32 i = 0; i < kRowCount; ++i) {
        const tColorRow& row = kRows[i];
        for (u8 index : row.index) {
            if (!IsAllowedIndex(index)) return false;
            // Greys 1-3 stand for image values: only the image ids may give them.
            if (IsImageValueIndex(index) != IsImageValueId(row.id)) return false;
        }
    }
    return true;
}
static_assert(IndicesAllowed(), "registry indices: 0, 7, 8, 15, 255 or the grey ramp; greys 1-3 for image ids only");

constexpr tFixedSchemes MakeSchemes() {
    tFixedSchemes s{};
    for (auto& scheme : s.rows) {
        for (u8& index : scheme) index = N;
    }
    for (u32 i = 0; i < kRowCount; ++i) {
        const tColorRow& row = kRows[i];
        for (u32 scheme = 0; scheme < kFixedSchemeCount; ++scheme) s.rows[scheme][row.id] = row.index[scheme];
    }
    return s;
}

} // namespace

const u32 kColorRowCount = kRowCount;

constinit const tFixedSchemes kFixedSchemes = MakeSchemes();
