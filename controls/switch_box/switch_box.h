// tSwitchBox (type id 12): one choice of a list of texts shown between a left and a right
// arrow; Left and Right cycle through the choices, wrapping at both ends. Enter starts
// the edit (the shown text highlighted) and Exit goes back to the choice shown when it
// began. A choice can be inactive (drawn engraved).
//
// Slots: 1 GetTypeId, 2 Draw, 16 OnLeftKey, 17 OnRightKey, 18 SetEditMode, 19
// CancelEdit; 14 and 15 are the base's.
//
// Files: switch_box.cpp (choices and keys), switch_box_draw.cpp.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/list_box/item_store.h"

// The most choices a switch box holds (the index is i16).
inline constexpr i32 kSwitchBoxMaxChoices = 32767;

class tSwitchBox : public tEnterableControl {
public:
    // No choices, index 0, both fonts the default control font. With hasCaption the
    // caption (SetText) stands above the box.
    tSwitchBox(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);
    ~tSwitchBox() override = default;

    // ---- Slots ----------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlSwitchBox; }
    void Draw(u8 focusedLook) override;
    // Key down: the choice before (the last from the first) or after (the first from the
    // last); false. Refused (true) when there are no choices. Key up: false.
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Stores editMode and keeps the choice to go back to.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode showing the choice kept when it began.
    void CancelEdit() override;

    // ---- Choices ------------------------------------------------------------------------
    // Appended; the first becomes the shown one. False when the box is full
    // (kSwitchBoxMaxChoices) or the heap cannot hold it.
    bool AddChoice(const tString& text, u8 active);
    // Clamped into the choices (0 without any); the shown choice is measured again.
    void SetIndex(i16 index);
    i16 GetIndex() const { return index; }
    i32 GetCount() const { return count; }
    // The choice's text; empty outside the list.
    tString ChoiceText(i32 i) const;
    // No choices, index 0.
    void Clear();

    // ---- Fields, in the order of the window protocol --------------------------------------
    tItemStore choices;
    i16 index = 0;
    i16 savedIndex = 0;
    i32 count = 0;
    i32 layoutFont;
    // The shown choice's measured extent, less one each (-1 without choices).
    i16 choiceWidth = -1;
    i16 choiceHeight = -1;
    u8 hasCaption = 0;
    i32 choiceFont;

private:
    void Measure();
    // Where the box begins: below the caption when there is one.
    i32 BoxTop() const;
    void DrawCaption(u8 focusedLook, i32 y0);
    void DrawArrowButtons(i32 y0);
    void DrawChoice(u8 focusedLook, i32 y0);
};
