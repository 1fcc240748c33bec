// Drawing of the masked edits: the caption (beside the value box with a caption share,
// else above it), the value box, an input hint in the shadow look, and the text with
// its cursor while editing.
#include "controls/masked_edit/mask_edit_control.h"

#include "controls/base/control_drawing.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/text_tables.h"

namespace {

constexpr i32 kBoxFill = 0;
constexpr i32 kBoxRaised = 8;
constexpr i32 kBoxDoubleOutline = 15;
constexpr i32 kBoxDotScreen = 37;

// True when `hint` is longer than `shown` and begins with it, letters compared without
// regard to case.
bool HintExtends(const tString& hint, const tString& shown) {
    if (hint.Length() <= shown.Length()) return false;
    for (i32 i = 0; i < shown.Length(); ++i)
        if (LowerCaseOf(hint.CharAt(i)) != LowerCaseOf(shown.CharAt(i))) return false;
    return true;
}

} // namespace

void tMaskEditControl::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& s = *stream;
    const bool focusLook = focused && focusedLook;
    const u32 lookFlags = (!focusedLook || editMode) ? (kTextHighlight | kTextHighlightB) : kTextHighlight;
    const u32 captionFlags = active ? 0 : kTextShadow;
    s.SaveState();
    if (focusLook && captionFocusBox) {
        s.SetSchemeColor(0, kColorFocus);
        s.DrawBox(left - 2, top - 2, right + 2, bottom + 2, kBoxDoubleOutline);
    }

    i32 textX = 0, textY = 0;
    tRect valueClip;
    if (hasCaptionShare) {
        const i32 x0 = hasCaption ? ValueLeft() : left;
        s.SetSchemeColor(5, kColorListBack);
        s.DrawBox(x0 + 1, top, right, bottom, kBoxRaised);
        s.SetSchemeColor(5, kColorWindowBack);
        if (focusLook) {
            s.SetSchemeColor(0, kColorFocus);
            s.DrawBox(left, top, right, bottom, kBoxDotScreen);
        }
        if (hasCaption && !text.IsEmpty()) {
            s.SaveState();
            if (NarrowClip(s, tRect{left, top, x0, bottom})) {
                s.SetFont(font);
                s.SetSchemeColor(kSlotText, kColorText);
                const i32 mid = (i32(top) + bottom) / 2;
                if (captionRightAligned) s.DrawText(x0 - 2, mid, kTextMiddle | kTextRight | captionFlags, 0, text);
                else s.DrawText(left + 2, mid, kTextMiddle | captionFlags, 0, text);
            }
            s.RestoreState();
        }
        textX = x0 - hScroll + 5;
        textY = (i32(top) + bottom) / 2;
        valueClip = {x0, top, right, bottom};
    } else {
        i32 y0 = top;
        if (hasCaption) {
            y0 = top + textHeight + 4;
            if (y0 > bottom - 4) y0 = bottom - 4;
            if (!text.IsEmpty()) {
                s.SetFont(font);
                s.SetSchemeColor(kSlotText, kColorText);
                s.DrawText(left + 2, top + 2, kTextRaise | captionFlags, 0, text);
            }
            if (focusLook) {
                s.SetSchemeColor(0, kColorFocus);
                s.DrawBox(left, top, right, bottom, kBoxDotScreen);
            }
        }
        if (!hasCaption && focused) {
            s.SetSchemeColor(0, kColorFocus);
            s.DrawBox(left - 2, top - 2, right + 2, bottom + 2, kBoxDoubleOutline);
            s.SetSchemeColor(5, kColorListBack);
            s.DrawBox(left + 1, y0 + 1, right - 1, bottom - 1, kBoxFill);
            s.DrawBox(left, top, right, bottom, kBoxDotScreen);
        } else {
            s.SetSchemeColor(5, kColorListBack);
            s.DrawBox(left, y0, right, bottom, kBoxRaised);
        }
        s.SetSchemeColor(5, kColorWindowBack);
        textX = left - hScroll + 4;
        textY = (y0 + i32(bottom)) / 2;
        valueClip = {left + 2, y0 + 2, right - 2, bottom - 2};
    }

    if (NarrowClip(s, tRect{valueClip.left, valueClip.top, valueClip.right, valueClip.bottom})) {
        s.SetFont(textFont);
        DrawValue(s, textX, textY, lookFlags, focusedLook);
    }
    s.RestoreState();
    s.SetSchemeColor(5, kColorWindowBack);
}

void tMaskEditControl::DrawValue(tGraphicStream& s, i32 x, i32 y, u32 lookFlags, u8 focusedLook) {
    // An input hint: the rest of it after the text (without the blanks a text field is
    // padded with), in the shadow look.
    tString typed(displayText);
    typed.TrimRight();
    if (HintExtends(hintText, typed)) {
        // The typed letters as typed, then the rest of the hint.
        tString shown(hintText);
        for (i32 i = 0; i < typed.Length(); ++i) shown.SetCharAt(i, typed.CharAt(i));
        s.DrawText(x, y, kTextMiddle | kTextShadow, 0, shown);
    }
    if (!editMode) {
        s.SaveState();
        s.SetSchemeColor(kSlotText, focused && focusedLook ? kColorValueTextFocused : kColorValueText);
        s.DrawText(x, y, kTextMiddle, 0, displayText);
        s.RestoreState();
        return;
    }
    // The glyphs stay in slot 1; the look chooses the highlight behind the cursor (slot 13
    // with its second flag, else slot 11).
    s.SetSchemeColor(kSlotText, kColorText);
    const u32 flags = kTextMiddle | (lookFlags & kTextHighlightB);
    if (blockCursor) s.DrawEditText(x, y, cursor, editText, flags, 0, 0);
    else s.DrawEditText(x, y, cursor, cursor, editText, flags, 0, 0);
}
