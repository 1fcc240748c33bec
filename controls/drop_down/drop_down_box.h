// tDropDownBox (type 7): a drop-down list of texts. The value shown is the selected item
// of an embedded list box, which opens below the box (or above it when the box sits low
// on the screen) showing at most five rows. In edit mode Up and Down move the list's
// selection while the box keeps the value it had when edit mode began (savedSelection);
// Enter keeps the new selection, Exit (CancelEdit) goes back to the saved one.
//
// Files: drop_down_box.cpp (items, keys, drawing), drop_down_box_placement.cpp (where the
// open list goes).
#pragma once

#include "controls/drop_down/drop.h"
#include "controls/list_box/list_box.h"

class tDropDownBox : public tDrop {
public:
    tDropDownBox(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 dropOption = 0);
    ~tDropDownBox() override = default;

    // ---- Slots ------------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlDropDownBox; }
    // Places the open list again.
    void OnRectChanged() override;
    // Stores autoSize; answers whether the list (or the box) can size itself.
    u8 SetAutoSize(u8 on) override;
    // In edit mode the list's tip at its selected row, else the box's own.
    bool DrawToolTip() override;
    // The box's tip and the list's.
    void SetToolTipText(const tString& tip) override;
    // The list's keys: the selection moves (faster while held); true at the ends.
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    // Taken and ignored.
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Keeps the list's selection as the value to go back to.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode with the kept selection, centred in the list.
    void CancelEdit() override;
    // A positive share moves the open list's left edge to the value part's; then as the
    // base.
    bool SetCaptionWidth(i32 percent) override;
    // The embedded list, clipped to itself.
    void DrawOpenList(u8 focusedLook) override;
    // The shown value (GetShownValue) in valueFont, clipped left of the arrow button.
    void DrawValue(i32 boxTop, i32 centreY, i32 valueLeft, u8 focusedLook) override;

    // ---- Items and value --------------------------------------------------------------
    // Appended to the list (enabled, unsorted); the open list is placed again. The
    // position, or -1 when the list cannot take it.
    i16 AddItem(const tString& text, const tString& secondText = tString());
    // Every item gone; the open list is placed again.
    void Clear();
    // The list's selection (clamped into it), centred.
    void SetSelection(i32 index);
    i16 GetSelection() const { return list.GetSelection(); }
    void SetHScrollAllowed(u8 on);
    // The selected item's text; empty for an empty list.
    tString& GetText(tString& out) const;
    // What the closed box shows: the selected item's text, in edit mode the item at
    // savedSelection; empty when that item does not exist (the list was cleared).
    tString& GetShownValue(tString& out) const;
    // The tool tip; in edit mode the list's help text (the selected item's second text
    // when it has one).
    tString& GetHelpText(tString& out) const;
    // The font of the value and of the list's rows (the caption keeps tControl::SetFont's);
    // the open list is placed again.
    void SetFont(i32 fontId);
    // Wide enough for the widest item and the arrow button.
    i32 GetPreferredWidth() const { return i32(list.widest) + 20; }

    // Where the open list goes for the box's rectangle and content (placement file).
    void PlaceOpenList();

    // ---- Fields -----------------------------------------------------------------------
    i16 savedSelection = 0;
    // The open list: always focused and in edit mode, so that it draws its edit look.
    tListBox list;
    i32 valueFont = 0;
};
