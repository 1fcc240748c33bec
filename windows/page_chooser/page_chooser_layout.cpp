/*
 * Computes the chooser's geometry on demand, storing none of it. HelpTextRect bounds ChoiceArea,
 * ChoiceArea gives CrossCentre, and Box combines these with the group that Target returns.
 * Rectangles include their right and bottom edges, so sizes and positions carry a + 1 or - 1
 * throughout.
 */
#include "windows/page_chooser/page_chooser_layout.h"

#include "graphics/package/package_graphics.h"
#include "graphics/text/text_extent.h"
#include "windows/mode_server/page_registry.h"
#include "windows/page_chooser/page_chooser.h"
#include "windows/window/window_layer.h"

#include <algorithm>

// Counted from 0, not from the window's x and y. With a margin of 4 the bottom is 475 and the top
// 406, which makes 70 rows.
tRect HelpTextRect() {
    const i32 margin = LayoutMetrics().margin;
    const i32 bottom = kChooserScreenSize - 1 - margin;
    return tRect{margin, bottom - kChooserHelpHeight + 1, kChooserScreenSize - 1 - margin, bottom};
}

tRect tWndMode::ChoiceArea() const {
    return tRect{x, y + LayoutMetrics().titleRowHeight, Right(), HelpTextRect().top - 1};
}

tIntPoint tWndMode::CrossCentre() const {
    const tRect area = ChoiceArea();
    return {(area.left + area.right + 1) / 2, (area.top + area.bottom + 1) / 2};
}

// Returns a box with shown false when the direction has no group; callers must test that before
// using the rectangles.
tChooserBox tWndMode::Box(u8 direction) const {
    tChooserBox box;
    const tModeGroupRef group = Target(direction);
    if (!group) return box;
    const tRect area = ChoiceArea();
    const tIntPoint c = CrossCentre();
    const i32 margin = LayoutMetrics().margin;
    const bool vertical = direction == kChooseUp || direction == kChooseDown;
    const i32 markW = vertical ? kMarkLong : kMarkShort;
    const i32 markH = vertical ? kMarkShort : kMarkLong;
    const i32 inset = kBoxBevel + kBoxPadding;

    // The widest box the side allows, and the name wrapped to what is left of it.
    i32 widest = area.right - area.left + 1 - 2 * margin;
    // Right and Left have only the room between the near edge and the margin. With an area of 0 to
    // 479, a margin of 4 and the centre at 240, Right gets 475 - 282 + 1 = 194 pixels, of which
    // 194 - 20 - 6 - 6 = 162 are for the name.
    if (direction == kChooseRight) widest = area.right - margin - (c.x + kBoxDistance) + 1;
    if (direction == kChooseLeft) widest = c.x - kBoxDistance - (area.left + margin) + 1;
    // At least 1, so that a narrow side never asks for a zero or negative wrap width.
    const i32 textWidth = std::max<i32>(1, widest - 2 * inset - markW - kMarkGap);
    tPackageGraphics graphics;
    tTextSize size{};
    const i32 font = kGroupNameFont;
    graphics.WrapText(&font, &group->name, &textWidth, &box.text, &size);

    // Shrinks to the wrapped name, but a name that still comes out too wide cannot push the box
    // past its side.
    const i32 w = std::min<i32>(size.width + markW + kMarkGap + 2 * inset, widest);
    const i32 h = std::max<i32>(size.height, markH) + 2 * inset;
    i32 left = c.x - w / 2, top = c.y - h / 2;
    switch (direction) {
    // The + 1 puts the inclusive bottom edge exactly kBoxDistance above the centre, matching
    // Down's top edge below it.
    case kChooseUp: top = c.y - kBoxDistance - h + 1; break;
    case kChooseDown: top = c.y + kBoxDistance; break;
    case kChooseRight: left = c.x + kBoxDistance; break;
    case kChooseLeft: left = c.x - kBoxDistance - w + 1; break;
    default: break;
    }
    // std::clamp needs its low bound not above its high one. The inner max ensures that when the
    // box is larger than the area, and the box then stands at the margin.
    left = std::clamp<i32>(left, area.left + margin, std::max<i32>(area.left + margin, area.right - margin - w + 1));
    top = std::clamp<i32>(top, area.top + margin, std::max<i32>(area.top + margin, area.bottom - margin - h + 1));

    box.shown = true;
    box.rect = tRect{left, top, left + w - 1, top + h - 1};
    box.mark = {left + inset, top + (h - markH) / 2};
    const i32 textLeft = left + inset + markW + kMarkGap;
    const i32 textTop = top + (h - size.height) / 2;
    box.textRect = tRect{textLeft, textTop, textLeft + size.width - 1, textTop + size.height - 1};
    // Compares the group objects themselves, not their names or ids.
    box.current = group.Get() == currentGroup_.Get();
    return box;
}
