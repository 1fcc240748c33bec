/*
 * Refreshes, measures, places and paints a window's overlay items. DrawOverlayArray drives the
 * pass: one loop fills each item's read-out, size and drawn bit, the layout then works from those
 * sizes and bits, and a second loop paints. Measuring and painting use the same fonts, gap and
 * padding, so a change to one must be made in the other or text leaves its box.
 * KeepOutShownOverlays later reads the drawn bits and places that the pass left in the items.
 */
#include "services/overlay/overlay_draw.h"

#include "graphics/canvas/font_table.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "lib/time/time_clock.h"
#include "services/data/data_value_format.h"
#include "services/overlay/overlay_layout.h"
#include "services/overlay/overlay_refresh.h"
#include "services/overlay/overlay_state.h"
#include "windows/window/window_layer.h"

namespace {

constexpr i32 kUnitGap = 3;
constexpr i32 kBoxStyleFramedFill = 22; // outline in slot 0, filled with slot 5 first

tTextSize Extent(i32 font, const tString& text) {
    tTextSize size;
    if (!text.IsEmpty()) GetTextExtent(FontTableEntry(font), text, size);
    return size;
}

// Asked by both measuring and drawing, so that a left-out label takes no room in the box either.
bool ShowsLabel(const tOverlayItem& item) { return item.overlaystyle != 1 && !item.readout.label.IsEmpty(); }

void SetTextColors(tGraphicStream& s) {
    s.SetSchemeColor(kSlotTextHalo, kOverlayHaloColor);
    s.SetSchemeColor(kSlotText, kOverlayTextColor);
}

// Needs a freshly formatted read-out, because the absent rule looks at readout.absent.
bool Hidden(const tOverlayItem& item) {
    const bool hidden = item.overlaysize == kOverlayHidden || (item.Has(kOverlayHideWhenAbsent) && item.readout.absent);
    return hidden && !item.Has(kOverlayAlwaysDraw);
}

} // namespace

i32 OverlayValueFont(i32 size) { return size <= kOverlaySmall ? 16 : size == kOverlayMedium ? 9 : 18; }

void MeasureOverlayItem(tOverlayItem& item) {
    const tTextSize label = ShowsLabel(item) ? Extent(kOverlayLabelFont, item.readout.label) : tTextSize{};
    const tTextSize value = Extent(OverlayValueFont(item.overlaysize), item.readout.value);
    const tTextSize unit = Extent(kOverlayLabelFont, item.readout.unit);
    // With a value 40 wide and a unit 15 wide the line is 40 + 3 + 15 = 58; a label 60 wide beats
    // it, and padding makes the item 66 wide. Without a unit the gap is dropped too.
    i32 line = value.width + (unit.width ? kUnitGap + unit.width : 0);
    if (label.width > line) line = label.width;
    const i32 valueHeight = value.height > unit.height ? value.height : unit.height;
    item.width = i16(line + 2 * kOverlayPadding);
    item.height = i16(label.height + valueHeight + 2 * kOverlayPadding);
}

void DrawOverlayItem(const tOverlayItem& item, tGraphicStream& s, i32 variant, i32 originX, i32 originY) {
    const i32 x = item.x - originX, y = item.y - originY;
    s.SaveState();
    if (variant == kOverlayVariantChart) {
        s.SetSchemeColor(5, kOverlayHaloColor);
        s.SetSchemeColor(0, kOverlayTextColor);
        // The box edges are inclusive, hence the - 1: an item at x 10 and 66 wide covers 10 to 75.
        s.DrawBox(x, y, x + item.width - 1, y + item.height - 1, kBoxStyleFramedFill);
    }
    SetTextColors(s);
    // The chart box is already filled with the halo colour, so its text goes without a halo; the
    // variants without a box need it to stand out from the page.
    const u32 flags = variant == kOverlayVariantChart ? 0 : kTextHalo;
    i32 top = y + kOverlayPadding;
    if (ShowsLabel(item)) {
        s.SetFont(kOverlayLabelFont);
        s.DrawText(x + kOverlayPadding, top, flags, 0, item.readout.label);
        top += Extent(kOverlayLabelFont, item.readout.label).height;
    }
    const i32 valueFont = OverlayValueFont(item.overlaysize);
    const tTextSize value = Extent(valueFont, item.readout.value);
    const tTextSize unit = Extent(kOverlayLabelFont, item.readout.unit);
    const i32 lineHeight = value.height > unit.height ? value.height : unit.height;
    s.SetFont(valueFont);
    // Value and unit share a bottom edge: with a value 20 high and a unit 12 high, the value
    // starts at top and the unit 8 lower.
    s.DrawText(x + kOverlayPadding, top + lineHeight - value.height, flags, 0, item.readout.value);
    if (unit.width) {
        s.SetFont(kOverlayLabelFont);
        s.DrawText(x + kOverlayPadding + value.width + kUnitGap, top + lineHeight - unit.height, flags, 0,
                   item.readout.unit);
    }
    s.RestoreState();
}

void DrawOverlayArray(tOverlayItemArray& array, tGraphicStream& s, i32 variant, i32 originX, i32 originY) {
    if (!OverlaySwitch() || array.Count() < 1 || !OverlayDisplayReady()) return;
    SetTextColors(s);
    // drawCount is raised at the end of the pass, so it is 0 and 1 during the first two draws.
    // Later passes leave items where they are unless the placement window or a request asks for
    // layout.
    const bool layout = array.drawCount < 2 || OverlayPlacementOpen() || OverlayLayoutRequest();
    RefreshOverlayArray(array, GetMilliseconds());
    const u32 language = WindowLanguage();
    for (i32 i = 0; i < array.Count(); ++i) {
        tOverlayItem& item = *array.At(i);
        // The order matters: the size and the hidden test both depend on the new read-out, and the
        // layout below needs the size and drawn bit of the whole array before it places the first
        // item.
        FormatDataValue(item.ident, OverlaySourceSelector(item), language, item.readout);
        MeasureOverlayItem(item);
        item.Set(kOverlayDrawn, !Hidden(item));
    }
    if (layout) LayoutOverlayItems(array, MenuOverlayArea());
    for (i32 i = 0; i < array.Count(); ++i) {
        const tOverlayItem& item = *array.At(i);
        if (item.Has(kOverlayDrawn)) DrawOverlayItem(item, s, variant, originX, originY);
    }
    ++array.drawCount;
    SetTextColors(s);
}

void KeepOutShownOverlays(const tOverlayItemArray& array, tLabelKeepOut& keepOut, i32 max) {
    if (!OverlaySwitch() || !OverlayDisplayReady() || array.drawCount == 0) return;
    i32 n = 0;
    for (i32 i = 0; i < array.Count() && n < max; ++i) {
        const tOverlayItem& item = *array.At(i);
        // Hidden items are skipped before counting, so they do not use up max.
        if (!item.Has(kOverlayDrawn)) continue;
        const tOverlayRect r = OverlayItemRect(item);
        keepOut.Add(tRect{r.left, r.top, r.right, r.bottom});
        ++n;
    }
}
