#include "controls/labels/help_text.h"

#include "lib/math/geometry_rect.h"

namespace {

inline constexpr i32 kCutCornerBox = 36;

// The part of `rect` inside `clip`; false when nothing is left.
bool Intersect(tRect rect, const tRect& clip, tRect& out) {
    rect.ClipTo(clip);
    out = rect;
    return rect.IsValid();
}

} // namespace

tHelpText::tHelpText(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tLabel(topLeft, size, s) {
    alignment = kLabelWrapped;
    SetFont(kHelpTextFont);
}

void tHelpText::Draw(u8 focusedLook) {
    tGraphicStream* s = Stream();
    if (!enabled || !s) return;
    tRect kept;
    s->GetClipRect(&kept);
    const tRect whole{left, top, right, bottom};

    // The text inside the inset rectangle; a control too small for one draws none (a
    // reversed clip would be put in order and let the text out).
    const tRect inset{whole.left + kHelpTextInset, whole.top + kHelpTextInset,
                      whole.right - kHelpTextInset, whole.bottom - kHelpTextInset};
    tRect textClip;
    if (Intersect(inset, kept, textClip)) {
        const i16 l = left, t = top, r = right, b = bottom;
        const u16 w = width, h = height;
        left = i16(inset.left);
        top = i16(inset.top);
        right = i16(inset.right);
        bottom = i16(inset.bottom);
        width = u16(w - 2 * kHelpTextInset);
        height = u16(h - 2 * kHelpTextInset);
        s->SetClipRect(textClip);
        tLabel::Draw(focusedLook);
        left = l, top = t, right = r, bottom = b;
        width = w, height = h;
    }

    tRect boxClip;
    if (Intersect(whole, kept, boxClip)) {
        s->SetClipRect(boxClip);
        s->DrawBox(whole.left, whole.top, whole.right, whole.bottom, kCutCornerBox);
    }
    s->SetClipRect(kept);
}
