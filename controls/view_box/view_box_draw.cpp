#include "controls/base/control_drawing.h"
#include "controls/view_box/view_box.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "kernel/interrupt.h"

#include <initializer_list>

namespace {

constexpr i32 kBoxFill = 0;
constexpr i32 kBoxSelectedEdit = 2;
constexpr i32 kBoxSelected = 3;
constexpr i32 kBoxPage = 8;
constexpr i32 kBoxFocus = 15;

tRect Rect(i32 l, i32 t, i32 r, i32 b) {
    tRect rect;
    rect.left = l;
    rect.top = t;
    rect.right = r;
    rect.bottom = b;
    return rect;
}

} // namespace

void tViewBox::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& g = *stream;
    g.SaveState();
    g.SetSchemeColor(kSlotText, kColorText);
    if (hasCaption) DrawCaption(focusedLook);
    g.SetSchemeColor(5, kColorListBack);
    g.DrawBox(left, ListTop(), right, bottom, kBoxPage);
    g.SetSchemeColor(5, kColorWindowBack);

    const tRect view = GetViewRect();
    g.SaveState();
    if (NarrowClip(g, view)) {
        // Texts of lines above the view are passed without drawing; below it nothing more
        // shows. Images, which may stand taller than their line, are drawn clipped.
        i32 lineTop = view.top;
        i32 currentStep = lineHeight;
        i32 walked = 0;
        for (const tViewItem* item = static_cast<const tViewItem*>(items.First()); item; item = item->Next()) {
            if (item->lineStep > 0) currentStep = item->lineStep;
            const i32 y = lineTop - vScroll + 2;
            if (y > view.bottom) break;
            if (!item->isText || y + currentStep >= view.top) {
                const i32 x = view.left + item->x - hScroll + 2;
                if (item->isText) {
                    g.SetFont(i32(item->font));
                    g.DrawText(x, y, kTextRaise, 0, item->text);
                } else {
                    g.SetImageGroup(i32(item->imageGroup));
                    g.DrawImage(x, y, i32(item->imageId), false, false);
                }
            }
            if (item->endsLine) lineTop += currentStep;
            if (++walked % 1024 == 0) PreemptionPoint();
        }
        g.SetImageGroup(0);
    }
    g.RestoreState();

    DrawBars();
    if (focused && (!captionFocusBox || !hasCaption)) {
        g.SetSchemeColor(0, kColorFocus);
        g.DrawBox(left, top, right, bottom, kBoxFocus);
    }
    g.RestoreState();
}

void tViewBox::DrawCaption(u8 focusedLook) {
    tGraphicStream& g = *stream;
    u32 flags = kTextRaise;
    if (focused && captionFocusBox) {
        const bool plainLook = focusedLook && !editMode;
        g.DrawBox(left, top, right, ListTop() - 1, plainLook ? kBoxSelectedEdit : kBoxSelected);
        flags |= plainLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
    }
    if (!active) flags |= kTextShadow;
    g.SetFont(font);
    g.DrawText(left + 2, top + 2, flags, 0, text);
}

void tViewBox::DrawBars() {
    tGraphicStream& g = *stream;
    g.SetSchemeColor(5, kColorWindowBack);
    for (tScrollBar* bar : {&vScrollBar, &hScrollBar}) {
        if (!bar->enabled) continue;
        g.SaveState();
        g.SetClipRect(Rect(bar->left, bar->top, bar->right, bar->bottom));
        bar->Draw(0);
        g.RestoreState();
    }
    if (vScrollBar.enabled && hScrollBar.enabled)
        g.DrawBox(vScrollBar.left, hScrollBar.top, vScrollBar.right, hScrollBar.bottom, kBoxFill);
}
