/*
 * Joins the closed box to an embedded list that owns the items and the selection. The box itself
 * adds only the value font and savedSelection, the position to show and return to while editing.
 * SetEditMode records it, the keys then move the list's selection, and CancelEdit puts it back.
 * Changes to the items, the font or the rectangle end in PlaceOpenList, because the open list's
 * place and size follow from them.
 */
#include "controls/drop_down/drop_down_box.h"

#include "controls/base/layout_values.h"
#include "controls/drop_down/drop_look.h"
#include "graphics/text/text_flags.h"

namespace {
// The list is made under the box, 10 pixels high, until it is placed.
constexpr u16 kListStartHeight = 10;
} // namespace

tDropDownBox::tDropDownBox(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 option)
    : tDrop(topLeft, size, s, option),
      list({left, bottom}, {width, kListStartHeight}, s, 0, kDropBoxDoubleFrame),
      valueFont(kDefaultControlFont) {
    list.SetText(tString("L"), 0);
    list.SetFont(font);
    list.SetFocus(1);
    // This is the list's own edit mode and stays on; whether the list is open depends on the box's
    // editMode.
    list.SetEditMode(1);
    list.SetListFont(valueFont);
    // Comes after the fonts, since the placement reads the list's row height and widest item.
    PlaceOpenList();
}

void tDropDownBox::OnRectChanged() { PlaceOpenList(); }

u8 tDropDownBox::SetAutoSize(u8 on) {
    autoSize = on;
    // The list stands first so that the short circuit cannot skip passing the setting on.
    return list.SetAutoSize(on) || autoSizeCapable;
}

bool tDropDownBox::DrawToolTip() { return editMode ? list.DrawToolTip() : tDrop::DrawToolTip(); }

void tDropDownBox::SetToolTipText(const tString& tip) {
    tDrop::SetToolTipText(tip);
    list.SetToolTipText(tip);
}

u8 tDropDownBox::OnDownKey(u8 down) { return list.OnDownKey(down); }
u8 tDropDownBox::OnUpKey(u8 down) { return list.OnUpKey(down); }
u8 tDropDownBox::OnLeftKey(u8) { return 0; }
u8 tDropDownBox::OnRightKey(u8) { return 0; }

u8 tDropDownBox::SetEditMode(u8 on) {
    editMode = on;
    // Taken on leaving as well as on entering, so an accepted selection becomes the saved one.
    savedSelection = list.GetSelection();
    return on;
}

void tDropDownBox::CancelEdit() {
    // Cleared directly: SetEditMode(0) would overwrite savedSelection with the moved selection
    // before it could be restored.
    editMode = 0;
    list.SetSelection(savedSelection, 1);
}

bool tDropDownBox::SetCaptionWidth(i32 percent) {
    if (percent > 0) {
        // With left 10, width 200 and 40 percent the list starts at x 90; its other three edges
        // stay.
        const i64 x = left + i64(width) * percent / 100;
        list.SetRect({ClampToI16(x), list.top}, {list.right, list.bottom});
    }
    return tDrop::SetCaptionWidth(percent);
}

void tDropDownBox::DrawOpenList(u8 focusedLook) {
    // Used without a null check because tDrop::Draw has already made one.
    tGraphicStream& g = *stream;
    g.SaveState();
    if (SetDropClip(g, list.left, list.top, list.right, list.bottom)) list.Draw(focusedLook);
    g.RestoreState();
}

void tDropDownBox::DrawValue(i32 boxTop, i32 centreY, i32 valueLeft, u8 focusedLook) {
    tGraphicStream& g = *stream;
    if (!SetDropClip(g, valueLeft + 2, boxTop + 2, right - kDropButtonWidth, bottom - 2)) return;
    g.SetFont(valueFont);
    u32 color = kDropValue;
    // Both flags are needed; otherwise the plain colour is used, even while editing.
    if (focusedLook && focused) color = editMode ? kDropValueEditing : kDropValueFocused;
    g.SetSchemeColor(kSlotText, i32(color));
    tString value;
    g.DrawText(valueLeft + 4, centreY, kTextMiddle, 0, GetShownValue(value));
}

i16 tDropDownBox::AddItem(const tString& text, const tString& secondText) {
    const i16 at = list.AddItem(text, secondText, 1, 0);
    PlaceOpenList();
    return at;
}

void tDropDownBox::Clear() {
    list.Clear();
    PlaceOpenList();
}

void tDropDownBox::SetSelection(i32 index) { list.SetSelection(index, 1); }

void tDropDownBox::SetHScrollAllowed(u8 on) { list.SetHScrollAllowed(on); }

tString& tDropDownBox::GetText(tString& out) const { return list.GetText(out); }

// If editing began at item 2 and the keys have moved to item 5, this still gives item 2.
tString& tDropDownBox::GetShownValue(tString& out) const {
    // A Clear in edit mode can leave savedSelection past the list: no item, no value.
    return editMode ? list.GetItemText(savedSelection, out) : list.GetText(out);
}

tString& tDropDownBox::GetHelpText(tString& out) const {
    if (editMode) return list.GetHelpText(out);
    out = toolTip;
    return out;
}

void tDropDownBox::SetFont(i32 fontId) {
    valueFont = fontId;
    // The list must have the new font before it is placed, as its rows set the height.
    list.SetListFont(fontId);
    PlaceOpenList();
}
