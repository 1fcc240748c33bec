/*
 * Manages the contents and settings of a list box. Each row has an entry in two parallel stores,
 * the shown texts and the second texts, which InsertItem extends together and Clear empties
 * together. Adding a row then updates the widest width and, with autoSize, the control's
 * rectangle. Most changes merely set layoutDirty, while the two scroll bar permissions run Layout
 * at once.
 */
#include "controls/list_box/list_box.h"

#include "controls/base/layout_values.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"

namespace {

// What a row's text needs beyond its width, and the vertical bar's share.
constexpr i32 kTextAllowance = 10;

i32 TextWidth(i32 font, const tString& text) {
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    return size.width;
}

} // namespace

tListBox::tListBox(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 onTop, i32 style)
    : tEnterableControl(topLeft, size, s),
      vScroll({i16(right - 2), i16(top + 2)}, {kScrollBarThickness, 1}, s, 1),
      hScroll({i16(left + 2), i16(bottom - 2)}, {1, kScrollBarThickness}, s, 0),
      captionOnTop(onTop),
      frameStyle(style) {
    autoSizeCapable = 1;
    SetListFont(kDefaultControlFont);
    Clear();
}

void tListBox::OnRectChanged() { layoutDirty = 1; }

// The widest width only grows here, so a shorter text put in by SetItem does not narrow it; Clear
// resets it to 0. A text 60 pixels wide asks for 70, plus the bar's thickness if the vertical bar
// is enabled and the caller wants it counted.
void tListBox::WidenFor(const tString& text, bool barAllowance) {
    i64 w = i64(TextWidth(listFont, text)) + kTextAllowance;
    if (barAllowance && vScroll.enabled) w += kScrollBarThickness;
    if (w > widest) widest = ClampToI16(w);
}

// With autoSize the rectangle follows the content: as wide as the widest row (the right
// edge stays) and as tall as the rows, computed in 32 bits and kept on the screen.
void tListBox::FollowContentSize() {
    if (!autoSize) return;
    // The edges are inclusive: right 200 and widest 70 give left 131. With top 20 and four rows of
    // 15, the bottom becomes 20 + 60 + 3 = 83.
    i64 l = i64(right) - widest + 1;
    i64 b = i64(top) + i64(rowHeight) * itemCount + 3;
    if (l < 0) l = 0;
    if (l > right) l = right;
    if (b > kScreenHeight - 1) b = kScreenHeight - 1;
    if (b < top) b = top;
    left = i16(l);
    bottom = i16(b);
    UpdateSize();
}

// Expects a position in 0..itemCount and returns it, or -1 when the list is full or the heap
// cannot serve either store. The second entry copies the item's enabled flag and image and differs
// only in its text.
i16 tListBox::InsertItem(i32 position, const tListItem& item, const tString& secondText) {
    if (itemCount >= kListBoxMaxItems) return -1;
    // Room in both stores first, so that they stay equally long.
    const bool inserting = position < itemCount;
    if (!texts.MakeRoomForOne(inserting) || !values.MakeRoomForOne(inserting)) return -1;
    tListItem second = item;
    second.text = secondText;
    texts.Insert(position, item);
    values.Insert(position, second);
    ++itemCount;
    layoutDirty = 1;
    return i16(position);
}

i16 tListBox::AddItem(const tString& text, const tString& secondText, u8 itemEnabled, u8 sorted) {
    i32 position = itemCount;
    if (sorted) {
        // Goes before the first greater text, so equal texts keep the order they were added in.
        // The scan relies on the rows being sorted already: B added to A, C, D lands at position
        // 1.
        for (i32 i = 0; i < itemCount; ++i) {
            if (texts.At(i)->text > text) {
                position = i;
                break;
            }
        }
    }
    tListItem item;
    item.text = text;
    item.itemEnabled = itemEnabled;
    const i16 at = InsertItem(position, item, secondText);
    if (at < 0) return at;
    WidenFor(text, true);
    FollowContentSize();
    return at;
}

i16 tListBox::AddItem(const tString& text, u8 itemEnabled, u8 sorted) {
    return AddItem(text, tString(), itemEnabled, sorted);
}

i16 tListBox::AddImageItem(const tString& text, u32 imageGroup, u32 imageId, const tString& secondText,
                           u8 itemEnabled) {
    tListItem item;
    item.text = text;
    item.itemEnabled = itemEnabled;
    item.imageGroup = imageGroup;
    item.imageId = imageId;
    const i16 at = InsertItem(itemCount, item, secondText);
    if (at < 0) return at;
    // Unlike a text row, an image row counts towards the widest width only while horizontal
    // scrolling is allowed, and without the vertical bar's share.
    if (hScrollAllowed) WidenFor(text, false);
    FollowContentSize();
    return at;
}

i16 tListBox::AddImageItem(const tString& text, u32 imageGroup, u32 imageId, u8 itemEnabled) {
    return AddImageItem(text, imageGroup, imageId, tString(), itemEnabled);
}

// An index past the end appends one enabled row at the end, wherever the index points; a negative
// one is ignored. Replacing a row changes both texts but keeps its enabled flag and image.
void tListBox::SetItem(i32 index, const tString& text, const tString& secondText) {
    if (index < 0) return;
    if (index >= itemCount) {
        AddItem(text, secondText, 1, 0);
        return;
    }
    texts.At(index)->text = text;
    values.At(index)->text = secondText;
    WidenFor(text, true);
    layoutDirty = 1;
}

tString& tListBox::GetText(tString& out) const { return GetItemText(selection, out); }

tString& tListBox::GetItemText(i32 index, tString& out) const {
    const tListItem* item = index < itemCount ? texts.At(index) : nullptr;
    out = item ? item->text : tString();
    return out;
}

// In edit mode a non-empty second text of the selected row takes the place of the tool tip.
tString& tListBox::GetHelpText(tString& out) const {
    out = toolTip;
    if (editMode) {
        const tListItem* value = selection < itemCount ? values.At(selection) : nullptr;
        if (value && !value->text.IsEmpty()) out = value->text;
    }
    return out;
}

// Empties the rows and scrolling state but keeps the font, row height, edit mode and scroll bar
// permissions.
void tListBox::Clear() {
    texts.Clear();
    values.Clear();
    itemCount = selection = topItem = widest = hOffset = 0;
    downRepeat = upRepeat = 0;
    pixelOffset = pixelBase = 0;
    wrap = 0;
    stepMultiplier = 1;
    for (tScrollBar* bar : {&vScroll, &hScroll}) {
        bar->SetRange(0, 0);
        bar->SetVisible(0, 0);
        bar->enabled = 0;
    }
    layoutDirty = 1;
}

void tListBox::SetListFont(i32 fontId) {
    listFont = fontId;
    i32 height = 0, descent = 0, size = 0, halo = 0;
    tInterfaceGraphics().GetFontMetrics(&listFont, &height, &descent, &size, &halo);
    // A height of 16 with descent 3 gives rows of 17 pixels, or 25 with iconRows, which is read at
    // the time of this call.
    SetRowHeight(height - descent + (iconRows ? 12 : 4));
}

void tListBox::SetRowHeight(i32 h) {
    rowHeight = h < 1 ? i16(1) : ClampToI16(h);
    layoutDirty = 1;
}

void tListBox::SetColumnWidth(i32 w) {
    columnWidth = w < 1 ? i16(1) : ClampToI16(w);
    layoutDirty = 1;
}

void tListBox::SetGridMode(u8 on) {
    gridMode = on;
    if (!on) columnsPerRow = 1;
    layoutDirty = 1;
}

// Forbidding the bar disables it at once; allowing it does not enable it here but leaves that flag
// as it was before Layout runs.
void tListBox::SetVScrollAllowed(u8 on) {
    vScrollAllowed = on;
    if (!on) vScroll.enabled = 0;
    Layout();
}

void tListBox::SetHScrollAllowed(u8 on) {
    hScrollAllowed = on;
    if (!on) hScroll.enabled = 0;
    Layout();
}

// The selection is saved on every call, also when edit mode is switched off.
u8 tListBox::SetEditMode(u8 on) {
    editMode = on;
    savedSelection = selection;
    return on;
}

void tListBox::CancelEdit() {
    // Cleared directly, because SetEditMode(0) would overwrite savedSelection with the current
    // selection and leave nothing to go back to.
    editMode = 0;
    SetSelection(savedSelection, 1);
}
