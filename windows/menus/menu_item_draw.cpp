// Drawing a menu row: its bar, then a line (kind 6) or the title, the value part and the
// sub-menu mark.
#include "controls/buttons/check_box.h"
#include "controls/drop_down/drop_down_box.h"
#include "controls/labels/label.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "windows/menus/menu_geometry.h"
#include "windows/menus/menu_item_window.h"
#include "windows/window/window_layer.h"

namespace {
constexpr i32 kFillStyle = 0;
// The colour slots the row draws with: 5 fills, 1 text.
constexpr u32 kSlotFill = 5;
constexpr u32 kSlotRowText = 1;
// A toggle's value text ends this far left of its box.
constexpr i32 kToggleTextGap = 6;

// The text colour of a row: an off row's is dimmed.
u32 RowTextColor(bool selected, bool enabled) {
    if (enabled) return selected ? kColorHighlightText : kColorText;
    return selected ? kColorMenuBandOffText : kColorBarShadow;
}
} // namespace

void tWndMenuItem::Redraw() {
    tGraphicStream* stream = Stream();
    if (!stream || w == 0 || h == 0 || !Visible()) return;
    tGraphicStream& s = *stream;
    const tRect rowRect{x, y, Right(), Bottom()};
    const tMenuRowBoxes boxes = MenuRowBoxes(x, y, w, h);
    s.SaveState();
    s.SetClipRect(rowRect);
    s.SetSchemeColor(kSlotFill, selected_ ? kColorMenuBand : kColorListBack);
    s.DrawBox(rowRect.left, rowRect.top, rowRect.right, rowRect.bottom, kFillStyle);
    if (!selectable_) {
        s.SetSchemeColor(0, kColorInk);
        s.DrawHLine(x + kMenuEdgeGap, boxes.centreY, Right() - kMenuEdgeGap);
        s.RestoreState();
        return;
    }
    Refresh();
    s.SetFont(LayoutMetrics().dialogFont);
    const u32 textColor = RowTextColor(selected_, enabled_);
    s.SetSchemeColor(kSlotRowText, textColor);
    s.DrawText(boxes.titleLeft, boxes.centreY, kTextMiddle, 0, tString(TitleText()));
    if (row_.kind == kMenuKindSubMenu) DrawSubMenuMark(s);
    if (toggle_) toggle_->Draw(0);
    if (value_) {
        const i32 right = toggle_ ? boxes.valueRight - kMenuCheckSize - kToggleTextGap : boxes.valueRight;
        s.SetSchemeColor(kSlotRowText, textColor);
        s.DrawText(right, boxes.centreY, kTextMiddle | kTextRight, 0, value_->text);
    }
    if (dropDown_) {
        // Open, the list may reach over the rows below (or above) the box.
        if (dropDown_->editMode) s.SetClipRect(openClip_);
        dropDown_->Draw(selected_ ? 1 : 0);
    }
    s.RestoreState();
}

void tWndMenuItem::DrawSubMenuMark(tGraphicStream& s) {
    const tMenuRowBoxes boxes = MenuRowBoxes(x, y, w, h);
    s.SetImageGroup(0);
    s.DrawImage(boxes.markLeft, boxes.centreY - kMenuMarkHeight / 2, kImageSubMenuMark, false, false);
}
