/*
 * Paints the page: caption and frame first, then the items clipped to the view, then the scroll
 * bars and the focus frame. The items are walked in order from the first, adding up line heights
 * to find each position, and the scroll offsets are subtracted only when drawing.
 */
#include "controls/base/control_drawing.h"
#include "controls/list_common/list_chrome.h"
#include "controls/view_box/view_box.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "kernel/interrupt.h"

namespace {

constexpr i32 kBoxPage = 8;
constexpr i32 kBoxFocus = 15;

} // namespace

void tViewBox::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& g = *stream;
    g.SaveState();
    g.SetSchemeColor(kSlotText, kColorText);
    if (hasCaption) DrawListCaption(*this, focusedLook, ListTop() - 1, false);
    g.SetSchemeColor(5, kColorListBack);
    g.DrawBox(left, ListTop(), right, bottom, kBoxPage);
    g.SetSchemeColor(5, kColorWindowBack);

    const tRect view = GetViewRect();
    // This inner state holds the narrowed clip, which has to be gone before the bars and focus
    // frame are drawn.
    g.SaveState();
    if (NarrowClip(g, view)) {
        // Texts of lines above the view are passed without drawing; below it nothing more
        // shows. Images, which may stand taller than their line, are drawn clipped.
        i32 lineTop = view.top;
        i32 currentStep = lineHeight;
        i32 walked = 0;
        for (const tViewItem* item = static_cast<const tViewItem*>(items.First()); item; item = item->Next()) {
            // Only the item that opens a line carries a step; those after it on the line use the
            // same one.
            if (item->lineStep > 0) currentStep = item->lineStep;
            const i32 y = lineTop - vScroll + 2;
            // Line tops never move back up, so the walk can end here.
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

    DrawListScrollBars(g, vScrollBar, hScrollBar);
    // The outer focus frame is left out only when there is a caption and captionFocusBox is set.
    if (focused && (!captionFocusBox || !hasCaption)) {
        g.SetSchemeColor(0, kColorFocus);
        g.DrawBox(left, top, right, bottom, kBoxFocus);
    }
    g.RestoreState();
}

