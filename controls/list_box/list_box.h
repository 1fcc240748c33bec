// tListBox (type 9): the scrolling list of the dialog windows. A column of text rows (or,
// in grid mode, a grid of cells with images), an optional caption above it, a selection
// the arrow keys move (faster while a key is held), and two embedded scroll bars that
// show themselves when the content does not fit.
//
// Each row has a display text (`texts`) and a second text (`values`, the help text shown
// in edit mode), kept in two item stores with the same indices.
//
// Files: list_box.cpp (items and texts), list_box_selection.cpp (selection, scrolling and
// keys), list_box_layout.cpp (visible rows and the scroll bars), list_box_draw.cpp.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/list_box/item_store.h"
#include "controls/scroll_bar/scroll_bar.h"

// The most items a list holds (positions are i16).
inline constexpr i32 kListBoxMaxItems = 32767;

class tListBox : public tEnterableControl {
public:
    tListBox(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 captionOnTop, i32 frameStyle);
    ~tListBox() override = default;

    // ---- Slots ----------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlListBox; }
    void Draw(u8 focusedLook) override;
    void OnRectChanged() override;
    // The tool tip beside the selected row.
    bool DrawToolTip() override;
    // Each false when the list moved, true when it could not (at an end, or no bar).
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Keeps the selection to go back to.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode and centres the selection kept when it began.
    void CancelEdit() override;

    // ---- Items (list_box.cpp) -------------------------------------------------------------
    // With `sorted` before the first item whose text is greater (equal texts after the
    // ones there), else at the end. The position, or -1 when the list is full
    // (kListBoxMaxItems) or the heap cannot hold the item.
    i16 AddItem(const tString& text, const tString& secondText, u8 itemEnabled, u8 sorted);
    i16 AddItem(const tString& text, u8 itemEnabled, u8 sorted);
    // Appended with an image (shown in grid mode when imageId >= 10000).
    i16 AddImageItem(const tString& text, u32 imageGroup, u32 imageId, const tString& secondText, u8 itemEnabled);
    i16 AddImageItem(const tString& text, u32 imageGroup, u32 imageId, u8 itemEnabled);
    // Both texts of the item; an index past the end appends, a negative one changes
    // nothing.
    void SetItem(i32 index, const tString& text, const tString& secondText);
    i16 GetItemCount() const { return itemCount; }
    // The selected item's text; empty for an empty list.
    tString& GetText(tString& out) const;
    // The item's text; empty outside the list.
    tString& GetItemText(i32 index, tString& out) const;
    // The tool tip, or in edit mode the selected item's second text when it has one.
    tString& GetHelpText(tString& out) const;
    // Every item gone, the list scrolled home, no wrapping, both bars hidden.
    void Clear();
    // The rows' font; the row height follows it.
    void SetListFont(i32 fontId);
    // Both at least 1.
    void SetRowHeight(i32 h);
    void SetColumnWidth(i32 w);
    void SetIconRows(u8 on) { iconRows = on; }
    void SetGridMode(u8 on);
    void SetWrap(u8 on) { wrap = on; }
    // Clearing one hides its bar; the bars are placed again.
    void SetVScrollAllowed(u8 on);
    void SetHScrollAllowed(u8 on);
    // The item store's view (tests, drop-down lists).
    const tItemStore& Texts() const { return texts; }
    const tItemStore& Values() const { return values; }

    // ---- Selection and scrolling (list_box_selection.cpp) --------------------------
    // The index clamped into the list; the list scrolls to show it: centred (as far as
    // the ends allow) or by the fewest rows.
    void SetSelection(i32 index, u8 centring);
    i16 GetSelection() const { return selection; }
    // The first row from a pixel offset into the content.
    void ScrollToPixel(i32 p);

    // ---- Layout (list_box_layout.cpp) ----------------------------------------------
    // Items that fit in the list area (whole rows; in grid mode rows x columns), with or
    // without the horizontal bar; at least 1.
    i32 VisibleRows(bool hBarShown);
    // Decides which bars are needed and places them.
    void Layout();
    // The top of the rows' area (below a caption on top).
    i32 ListTop() const;
    // Whether the list's right edge is cut to the screen.
    static constexpr i32 kScreenWidth = 480;
    static constexpr i32 kScreenHeight = 480;

    // ---- Fields, in protocol order ---------------------------------------------------
    tScrollBar vScroll;
    tScrollBar hScroll;
    u16 downRepeat = 0;
    u16 upRepeat = 0;
    u16 stepMultiplier = 1;
    tItemStore texts;
    tItemStore values;
    i16 topItem = 0;
    i16 selection = 0;
    i16 savedSelection = 0;
    i16 hOffset = 0;
    i32 pixelOffset = 0;
    i32 pixelBase = 0;
    i16 itemCount = 0;
    u8 wrap = 0;
    i16 widest = 0;
    i16 columnsPerRow = 1;
    u8 captionOnTop = 0;
    i32 listFont = 0;
    i16 rowHeight = 1;
    i16 columnWidth = 120;
    i32 frameStyle = 0;
    u8 iconRows = 0;
    u8 vScrollAllowed = 1;
    u8 hScrollAllowed = 1;
    u8 gridMode = 0;
    u8 layoutDirty = 1;

private:
    // list_box.cpp
    i16 InsertItem(i32 position, const tListItem& text, const tString& secondText);
    // widest follows a text of this width (plus the bar's allowance when asked).
    void WidenFor(const tString& text, bool barAllowance);
    void FollowContentSize();
    // list_box_selection.cpp
    void ClampTopItem(i32 top, bool movingUp, i32 visible);
    u8 StepSelection(u16& repeat, i32 direction);
    // list_box_layout.cpp
    void UpdateColumns();
    bool VerticalBarNeeded(bool hBarShown);
    bool HorizontalBarNeeded(bool vBarShown) const;
    void PlaceHorizontalBar(bool shown, bool vBarShown);
    void PlaceVerticalBar(bool shown, bool hBarShown);
    void DrawRows(i32 x0, i32 y0, i32 x1, i32 y1, u32 selectedFlags, i32 selectedBox);
    void DrawGrid(i32 x0, i32 y0, i32 x1, i32 y1, u32 selectedFlags, i32 selectedBox);
};
