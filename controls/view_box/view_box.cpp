/*
 * Keeps the items of a scrolling page and lays the page out. AddText and AddImage refresh the line
 * height, build items and pass them to AppendItem, which grows the content size and enforces the
 * height limit. Layout then decides which bars show, places them and pulls the offsets back inside
 * the content; whatever changes the content, the offsets or the allowed bars ends by calling it.
 * The content size only grows here until Clear resets it.
 */
#include "controls/view_box/view_box.h"

#include "controls/base/layout_values.h"
#include "graphics/canvas/font_table.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_extent.h"
#include "kernel/interrupt.h"
#include "kernel/trace.h"

#include <initializer_list>

namespace {

constexpr i32 kBar = kScrollBarThickness;
constexpr i32 kInset = 2;
// Room kept right of an item in the content width, and of a wrapped text.
constexpr i32 kItemAllowance = 8;
constexpr i32 kWrapAllowance = 9;
constexpr u16 kLineFeed = 10;

} // namespace

tViewBox::tViewBox(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tEnterableControl(topLeft, size, s),
      vScrollBar({i16(right - kBar - 1), i16(top + 2)}, {kScrollBarThickness, 1}, s, 1),
      hScrollBar({i16(left + 2), i16(bottom - kBar - 1)}, {1, kScrollBarThickness}, s, 0),
      hasCaption(caption) {
    // Clear ends in Layout, which reads hasCaption and both bars, so it has to wait until they are
    // built. The one-pixel bar lengths above stand only until Layout shows a bar.
    Clear();
}

// Only the bars and offsets follow a new size; texts already added keep the line breaks made for
// the old width.
void tViewBox::OnRectChanged() { Layout(); }

i32 tViewBox::ListTop() const { return top + (hasCaption ? textHeight + 4 : 0); }

void tViewBox::Clear() {
    items.Clear();
    vScroll = hScroll = 0;
    contentWidth = contentHeight = 0;
    // The font is set first because TakeLineHeight reads it.
    itemFont = kDefaultControlFont;
    TakeLineHeight();
    repeatDown = repeatUp = 0;
    multiplier = 1;
    vScrollAllowed = hScrollAllowed = 1;
    contentFull = 0;
    for (tScrollBar* bar : {&vScrollBar, &hScrollBar}) {
        bar->SetRange(0, 0);
        bar->SetVisible(0, 0);
        bar->enabled = 0;
    }
    Layout();
}

void tViewBox::TakeLineHeight() {
    const tFont* f = FontTableEntry(itemFont);
    const i32 stepPixels = f ? LineStep(*f) : 0;
    // A font without a step keeps the height there was (never 0).
    if (stepPixels >= 1) lineHeight = ClampToI16(stepPixels);
    // The height must stay positive, since a lineStep of 0 marks an item that continues a line.
    if (lineHeight < 1) lineHeight = 1;
}

bool tViewBox::LastItemEndedLine() const {
    // An empty page counts as ended, so the first item opens a line.
    const tViewItem* last = static_cast<const tViewItem*>(items.Last());
    return !last || last->endsLine;
}

// Takes over the item in every case: it is either in the list or deleted on return, so a caller
// must not touch it after false.
bool tViewBox::AppendItem(tViewItem* item, i32 width) {
    if (contentFull) {
        DeleteRefNode(item);
        return false;
    }
    if (LastItemEndedLine()) {
        // The sum is made in 32 bits before it is narrowed: 32,760 plus a line of 20 gives 32,780,
        // which is refused instead of wrapping round. An item that continues a line adds no
        // height.
        const i32 grown = i32(contentHeight) + lineHeight;
        if (grown > kViewBoxMaxContentHeight) {
            contentFull = 1;
            DbgPrintf("tViewBox: content passes %i pixels - further lines dropped", kViewBoxMaxContentHeight);
            DeleteRefNode(item);
            return false;
        }
        contentHeight = i16(grown);
        item->lineStep = lineHeight;
    }
    const i64 w = i64(item->x) + kItemAllowance + width;
    if (w > contentWidth) contentWidth = ClampToI16(w);
    items.Append(item);
    return true;
}

void tViewBox::AddText(const tString& text, u8 endsLine, u16 x) {
    TakeLineHeight();
    tString lines = text;
    if (!hScrollAllowed) {
        // Room for the vertical bar is kept whenever that bar is allowed, even if it is not
        // showing yet, so its later appearance does not cover wrapped text.
        i32 wrapWidth = i32(width) - x - kWrapAllowance - (vScrollAllowed ? kBar : 0);
        if (wrapWidth < 1) wrapWidth = 1;
        tTextSize size;
        tInterfaceGraphics().WrapText(&itemFont, &text, &wrapWidth, &lines, &size);
    }
    // One item per line; the last one takes the caller's line end.
    i32 start = 0;
    const i32 n = lines.Length();
    // The loop runs one step past the end so that the piece after the last line feed becomes an
    // item too. "ab", a line feed and "cd" give items at i = 2 and i = 5; an empty text gives one
    // empty item.
    for (i32 i = 0; i <= n; ++i) {
        if (i < n && lines.CharAt(i) != kLineFeed) continue;
        tViewItem* item = new tViewItem;
        if (!item) break;
        item->isText = 1;
        item->font = u32(itemFont);
        item->x = x;
        // Mid is given the index of the last character, not a length, so an empty piece is handled
        // apart.
        item->text = i > start ? lines.Mid(start, i - 1) : tString();
        item->endsLine = i < n ? 1 : endsLine;
        tTextSize size;
        tInterfaceGraphics().GetTextSize(&itemFont, &item->text, &size);
        if (!AppendItem(item, size.width)) break;
        start = i + 1;
        if ((i & 1023) == 1023) PreemptionPoint();
    }
    Layout();
}

void tViewBox::AddImage(u32 imageGroup, u32 imageId, u8 endsLine, u16 x) {
    TakeLineHeight();
    tViewItem* item = new tViewItem;
    if (item) {
        item->x = x;
        item->endsLine = endsLine;
        item->imageGroup = imageGroup;
        item->imageId = imageId;
        const i32 group = i32(imageGroup), id = i32(imageId);
        i16 w = 0, h = 0;
        tInterfaceGraphics().GetImageSize(&group, &id, &w, &h);
        // Only the width counts towards the content. A line opened by an image is as high as
        // lineHeight, however tall the image is.
        AppendItem(item, w);
    }
    Layout();
}

i32 tViewBox::ViewWidth() const {
    const tRect r = GetViewRect();
    return r.right - r.left + 1;
}

i32 tViewBox::ViewHeight() const {
    const tRect r = GetViewRect();
    return r.bottom - r.top + 1;
}

tRect tViewBox::GetViewRect() const {
    tRect r;
    r.left = left + kInset;
    r.top = ListTop() + kInset;
    // Relies on the bar's current position, so Layout places the bars before it asks for the view
    // size.
    r.right = vScrollBar.enabled ? vScrollBar.left - 1 : right - kInset;
    r.bottom = bottom - kInset - (hScrollBar.enabled ? kBar : 0);
    return r;
}

void tViewBox::Layout() {
    const i32 innerHeight = i32(height) - 4 - (hasCaption ? textHeight + 4 : 0);
    const i32 innerWidth = i32(width) - 4;
    // Each bar takes room from the other, so the vertical one is decided twice. If bars were 10
    // thick, content 105 wide and 95 high in a 100 by 100 inside would first need only the
    // horizontal bar; that leaves 90 in height, so the vertical one shows too. No further pass is
    // needed, as less width cannot make the horizontal bar unnecessary.
    bool v = vScrollAllowed && contentHeight > innerHeight;
    const bool h = hScrollAllowed && contentWidth > innerWidth - (v ? kBar : 0);
    v = vScrollAllowed && contentHeight > innerHeight - (h ? kBar : 0);
    vScrollBar.enabled = v ? 1 : 0;
    hScrollBar.enabled = h ? 1 : 0;
    enterTogglesEdit = v || h ? 1 : 0;

    if (v) {
        const i32 barTop = ListTop() + kInset;
        vScrollBar.SetRect({ClampToI16(i32(right) - kInset - kBar + 1), ClampToI16(barTop)},
                           {i16(right - kInset), ClampToI16(i32(bottom) - kInset - (h ? kBar : 0))});
    }
    if (h) {
        hScrollBar.SetRect({i16(left + kInset), ClampToI16(i32(bottom) - kInset - kBar + 1)},
                           {ClampToI16(i32(right) - kInset - (v ? kBar : 0)), i16(bottom - kInset)});
    }
    // The offsets stay inside the content.
    i32 maxV = contentHeight - ViewHeight();
    // Content 500 high in a view of 200 scrolls to 300 at most; a direction without a bar goes
    // back to 0.
    if (!v || maxV < 0) maxV = 0;
    if (vScroll > maxV) vScroll = i16(maxV);
    if (vScroll < 0) vScroll = 0;
    i32 maxH = contentWidth - ViewWidth();
    if (!h || maxH < 0) maxH = 0;
    if (hScroll > maxH) hScroll = i16(maxH);
    if (hScroll < 0) hScroll = 0;

    if (v) {
        vScrollBar.SetMinThumb(lineHeight);
        vScrollBar.SetRange(0, contentHeight);
        vScrollBar.SetVisible(vScroll, vScroll + ViewHeight());
    }
    if (h) {
        hScrollBar.SetRange(0, contentWidth);
        hScrollBar.SetVisible(hScroll, hScroll + ViewWidth());
    }
}

void tViewBox::SetVScroll(u16 offset) {
    // The offset is narrowed first, and Layout then lowers it to the furthest position the content
    // allows.
    vScroll = ClampToI16(offset);
    Layout();
}

void tViewBox::ScrollHome() {
    vScroll = hScroll = 0;
    Layout();
}

void tViewBox::SetVScrollAllowed(u8 on) {
    vScrollAllowed = on;
    if (!on) vScrollBar.enabled = 0;
    Layout();
}

void tViewBox::SetHScrollAllowed(u8 on) {
    // Wrapping looks at this flag only while text is being added, so existing lines are not
    // wrapped again.
    hScrollAllowed = on;
    if (!on) hScrollBar.enabled = 0;
    Layout();
}

u8 tViewBox::SetEditMode(u8 on) {
    editMode = on;
    vScrollBar.thumbPressed = hScrollBar.thumbPressed = on ? 1 : 0;
    return on;
}

void tViewBox::CancelEdit() {
    // The scroll offsets stay where they are; leaving edit mode this way does not undo scrolling.
    editMode = 0;
    vScrollBar.thumbPressed = hScrollBar.thumbPressed = 0;
}
