#include "controls/list_common/list_chrome.h"

#include "controls/base/control_drawing.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "lib/math/geometry_rect.h"

#include <initializer_list>

namespace {

constexpr i32 kBoxFill = 0;
constexpr i32 kBoxFocusPlain = 2;
constexpr i32 kBoxFocusEdit = 3;

constexpr i32 kRowSlots[4] = {3, 4, 14, 15};
constexpr u32 kRowSlotColors[4] = {kColorListSlot3, kColorNone, kColorListSlot14, kColorListSlot15};
constexpr u32 kShadowSlotColors[4] = {kColorBarLight, kColorShadowSlot4, kColorShadowSlot14, kColorShadowSlot15};

} // namespace

void DrawListCaption(tEnterableControl& c, u8 focusedLook, i32 captionBottom, bool colourText) {
    tGraphicStream& g = *c.stream;
    const bool framed = c.focused && c.captionFocusBox;
    const bool plainLook = focusedLook && !c.editMode;
    u32 flags = kTextRaise;
    if (framed) {
        g.DrawBox(c.left, c.top, c.right, captionBottom, plainLook ? kBoxFocusPlain : kBoxFocusEdit);
        flags |= plainLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
    }
    if (!c.active) flags |= kTextShadow;
    if (colourText) g.SetSchemeColor(kSlotText, framed && plainLook ? kColorHighlightText : kColorText);
    g.SetFont(c.font);
    g.DrawText(c.left + 2, c.top + 2, flags, 0, c.text);
}

void SetListRowSlots(tGraphicStream& g) {
    for (u32 k = 0; k < 4; ++k) g.SetSchemeColor(kRowSlots[k], i32(kRowSlotColors[k]));
}

void RestoreListRowSlots(tGraphicStream& g) {
    for (u32 k = 0; k < 4; ++k) g.SetSchemeColor(kRowSlots[k], i32(kShadowSlotColors[k]));
}

void DrawListScrollBars(tGraphicStream& g, tScrollBar& vertical, tScrollBar& horizontal) {
    g.SetSchemeColor(5, kColorWindowBack);
    for (tScrollBar* bar : {&vertical, &horizontal}) {
        if (!bar->enabled) continue;
        g.SaveState();
        if (NarrowClip(g, tRect{bar->left, bar->top, bar->right, bar->bottom})) bar->Draw(0);
        g.RestoreState();
    }
    if (vertical.enabled && horizontal.enabled)
        g.DrawBox(vertical.left, horizontal.top, vertical.right, horizontal.bottom, kBoxFill);
}
