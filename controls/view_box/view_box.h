// tViewBox (type 13): a read-only scrolling page of text lines and images (help and
// information pages inside dialogs). The owner appends texts, word-wrapped to the box
// unless horizontal scrolling is allowed, and images, each at an x offset and optionally
// ending its line; the box shows the part its scroll offsets select, with a scroll bar in
// each direction where the content does not fit. The arrow keys scroll (faster while a
// key is held) and refuse the key at the ends or when there is nothing to scroll.
//
// Every add sets lineHeight to the current font's line step; a line is as high as
// lineHeight was when its first item was added. The content stops at 32,767 pixels:
// lines beyond are dropped (traced once).
//
// Files: view_box.cpp (items and layout), view_box_keys.cpp, view_box_draw.cpp.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/scroll_bar/scroll_bar.h"
#include "kernel/ref_list.h"
#include "lib/math/geometry_rect.h"

// One text or image of a view box.
class tViewItem : public tRefNode {
public:
    tViewItem* Next() const { return static_cast<tViewItem*>(NextNode()); }

    u32 font = 0;
    u16 x = 0;
    u8 endsLine = 0;
    u8 isText = 0;
    tString text;
    u32 imageGroup = 0;
    u32 imageId = 0;
    // The height of the line this item starts (0 for an item that continues a line).
    i16 lineStep = 0;
};

// The tallest content a view box holds, in pixels.
inline constexpr i32 kViewBoxMaxContentHeight = 32767;

class tViewBox : public tEnterableControl {
public:
    tViewBox(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);
    ~tViewBox() override = default;

    // ---- Slots ----------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlViewBox; }
    void Draw(u8 focusedLook) override;
    void OnRectChanged() override;
    // Each false when the page scrolled, true at the end; without the matching bar a
    // key-down is refused (each answers its argument).
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Edit mode gives both bars the pressed look.
    u8 SetEditMode(u8 on) override;
    void CancelEdit() override;

    // ---- Content (view_box.cpp) ------------------------------------------------------
    // Every item gone, scrolled home, the default control font, both scrolls allowed.
    void Clear();
    // The text in the current font at x; wrapped to the box when horizontal scrolling is
    // not allowed; split at its line feeds, each piece but the last ending its line.
    void AddText(const tString& text, u8 endsLine, u16 x);
    void AddImage(u32 imageGroup, u32 imageId, u8 endsLine, u16 x);
    // The font of the texts added next.
    void SetItemFont(i32 fontId) { itemFont = fontId; }
    // The offset scrolled down, kept inside the content.
    void SetVScroll(u16 offset);
    i16 GetVScroll() const { return vScroll; }
    void ScrollHome();
    // Clearing one hides its bar.
    void SetVScrollAllowed(u8 on);
    void SetHScrollAllowed(u8 on);
    // The inside of the frame below the caption, less the shown bars.
    tRect GetViewRect() const;
    const tRefList& Items() const { return items; }
    // Decides which bars show and places them.
    void Layout();
    // The top of the page below the caption.
    i32 ListTop() const;

    // ---- Fields, in protocol order ---------------------------------------------------
    tScrollBar vScrollBar;
    tScrollBar hScrollBar;
    tRefList items;
    i16 vScroll = 0;
    i16 hScroll = 0;
    i16 contentWidth = 0;
    i16 contentHeight = 0;
    u8 hasCaption = 0;
    i32 itemFont = 0;
    i16 lineHeight = 1;
    u8 vScrollAllowed = 1;
    u8 hScrollAllowed = 1;
    u16 repeatDown = 0;
    u16 repeatUp = 0;
    i16 multiplier = 1;
    // A line was dropped for the height limit: later adds are dropped too (traced once).
    u8 contentFull = 0;

private:
    // view_box.cpp
    // lineHeight from the current font (at least 1).
    void TakeLineHeight();
    // Appends the item; false (the item dropped) when its line would pass the limit.
    bool AppendItem(tViewItem* item, i32 width);
    bool LastItemEndedLine() const;
    i32 ViewWidth() const;
    i32 ViewHeight() const;
    // view_box_keys.cpp
    void CountRepeat(u16& repeat);
};
