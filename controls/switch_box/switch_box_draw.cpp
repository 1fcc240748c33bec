// Drawing of the switch box: the caption (framed while focused), the box with its two
// arrow buttons, and the shown choice between them (highlighted in edit mode, engraved
// when inactive).
#include "controls/switch_box/switch_box.h"

#include "controls/base/control_drawing.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {

constexpr i32 kBoxCaptionFocused = 2;
constexpr i32 kBoxCaptionEdit = 3;
constexpr i32 kBoxValue = 8;
constexpr i32 kBoxArrowButton = 16;
constexpr i32 kBoxFocusOutline = 15;
// The controls' pictures: group 0, arrows right (16) and left (17).
constexpr i32 kControlImageGroup = 0;
constexpr i32 kImageArrowRight = 16;
constexpr i32 kImageArrowLeft = 17;

// The shadow slots of an engraved choice, and the colours they go back to.
constexpr i32 kShadowSlots[4] = {3, 4, 14, 15};
constexpr u32 kShadowColors[4] = {kColorListSlot3, kColorNone, kColorListSlot14, kColorListSlot15};
constexpr u32 kAfterShadowColors[4] = {kColorBarLight, kColorShadowSlot4, kColorShadowSlot14, kColorShadowSlot15};

// A box cut to the control's rectangle (box styles are not bound by the clip); nothing
// when no part of it is left.
void DrawBoxWithin(tGraphicStream& s, const tControl& c, i32 x0, i32 y0, i32 x1, i32 y1, i32 style) {
    if (x0 < c.left) x0 = c.left;
    if (y0 < c.top) y0 = c.top;
    if (x1 > c.right) x1 = c.right;
    if (y1 > c.bottom) y1 = c.bottom;
    if (x1 < x0 || y1 < y0) return;
    s.DrawBox(x0, y0, x1, y1, style);
}

} // namespace

i32 tSwitchBox::BoxTop() const { return hasCaption ? i32(top) + textHeight + 4 : i32(top); }

void tSwitchBox::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& s = *stream;
    i32 y0 = BoxTop();
    if (y0 > bottom) y0 = bottom;
    s.SaveState();
    if (hasCaption) DrawCaption(focusedLook, y0);

    s.SetSchemeColor(5, kColorListBack);
    DrawBoxWithin(s, *this, left, y0, right, bottom, kBoxValue);
    s.SetSchemeColor(5, kColorWindowBack);
    // Without a caption to frame, the focus outline two pixels outside the control.
    if (!hasCaption && focused && focusedLook && captionFocusBox) {
        s.SetSchemeColor(0, kColorFocus);
        s.DrawBox(left - 2, top - 2, right + 2, bottom + 2, kBoxFocusOutline);
    }
    DrawArrowButtons(y0);
    DrawChoice(focusedLook, y0);
    s.RestoreState();
    s.SetSchemeColor(5, kColorWindowBack);
}

void tSwitchBox::DrawCaption(u8 focusedLook, i32 y0) {
    tGraphicStream& s = *stream;
    const bool framed = focused && captionFocusBox;
    const bool plainLook = focusedLook && !editMode;
    u32 flags = kTextRaise | (active ? 0u : kTextShadow);
    s.SaveState();
    if (NarrowClip(s, tRect{left, top, right, bottom})) {
        if (framed) {
            DrawBoxWithin(s, *this, left, top, right, y0 - 1, plainLook ? kBoxCaptionFocused : kBoxCaptionEdit);
            flags |= plainLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
        }
        s.SetSchemeColor(kSlotText, kColorText);
        s.SetFont(font);
        s.DrawText(left + 2, top + 2, flags, 0, text);
    }
    s.RestoreState();
}

void tSwitchBox::DrawArrowButtons(i32 y0) {
    tGraphicStream& s = *stream;
    s.SaveState();
    if (NarrowClip(s, tRect{left, y0, right, bottom})) {
        DrawBoxWithin(s, *this, left + 2, y0 + 2, left + 12, bottom - 2, kBoxArrowButton);
        DrawBoxWithin(s, *this, right - 12, y0 + 2, right - 2, bottom - 2, kBoxArrowButton);
        s.SetSchemeColor(0, kColorWindowBack);
        s.DrawVLine(right - 13, y0 + 2, bottom - 2);
        const i32 m = y0 + (bottom - y0) / 2;
        s.SetImageGroup(kControlImageGroup);
        s.DrawImage(left + 5, m - 4, kImageArrowLeft, false, false);
        s.DrawImage(right - 9, m - 4, kImageArrowRight, false, false);
    }
    s.RestoreState();
}

void tSwitchBox::DrawChoice(u8 focusedLook, i32 y0) {
    const tListItem* item = choices.At(index);
    if (!item) return;
    tGraphicStream& s = *stream;
    s.SaveState();
    if (NarrowClip(s, tRect{left + 13, y0 + 2, right - 14, bottom - 2})) {
        s.SetFont(choiceFont);
        s.SetSchemeColor(kSlotText, kColorText);
        u32 flags = 0;
        if (!item->itemEnabled) {
            flags |= kTextShadow;
            for (i32 i = 0; i < 4; ++i) s.SetSchemeColor(kShadowSlots[i], i32(kShadowColors[i]));
        }
        const i32 x = left + 15;
        const i32 y = y0 + (bottom - y0) / 2 - choiceHeight / 2;
        if (editMode) {
            const u32 look = focusedLook && focused ? kTextHighlight : kTextHighlight | kTextHighlightB;
            s.DrawEditText(x, y, 0, item->text.Length() - 1, item->text, flags | look, 0, 0);
        } else {
            s.DrawText(x, y, flags, 0, item->text);
        }
        if (!item->itemEnabled)
            for (i32 i = 0; i < 4; ++i) s.SetSchemeColor(kShadowSlots[i], i32(kAfterShadowColors[i]));
    }
    s.RestoreState();
}
