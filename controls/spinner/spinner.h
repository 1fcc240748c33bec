// tSpinner (type id 15): a 32-bit value stepped up and down between two limits with two
// arrow buttons at its left, faster while a key is held, optionally wrapping from one
// limit to the other. In angle mode a range set with minimum > maximum crosses 0/360
// degrees: the values are minimum..360 and 0..maximum. The number itself is shown by an
// embedded tNumberEdit right of the buttons, which the spinner updates whenever its value
// changes; the edit tells the spinner back through the value link when it was edited.
//
// Slots: 1 GetTypeId, 2 Draw, 3 SetText (the edit moves below the caption), 8
// OnRectChanged, 14 OnDownKey, 15 OnUpKey, 16 and 17 (take nothing, answer false), 18
// SetEditMode, 19 CancelEdit.
//
// Files: spinner.cpp (values, range and keys), spinner_draw.cpp.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/masked_edit/number_edit.h"
#include "controls/value_link/value_link.h"

class tSpinner : public tEnterableControl, public tValueLink {
public:
    // Repeats of a held key at one step before the step grows, and the most it grows by.
    static constexpr u16 kRepeatsBeforeFaster = 5;
    static constexpr u16 kMaxExtraStep = 10;
    // The button column's width and where the number edit begins, from `left`.
    static constexpr i32 kButtonColumn = 16;
    static constexpr i32 kEditOffset = 21;

    // Range 0..10, value 5, step 1, no wrap, no angle mode. With hasCaption the caption
    // (SetText) stands above the buttons and the edit.
    tSpinner(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);
    ~tSpinner() override = default;

    // ---- Slots ----------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlSpinner; }
    void Draw(u8 focusedLook) override;
    void SetText(const tString& text, u8 fitFont) override;
    void OnRectChanged() override;
    // Down and Up on key down (and repeat): a step of step + extraStep towards the limit,
    // stopping at it; from the limit to the other one with wrap, else refused (true). Key
    // up: the key's button released and the step back to `step`; false.
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    // Left and Right take nothing and answer false.
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Stores editMode and keeps the value to go back to; held keys are let go.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode with the value kept when it began.
    void CancelEdit() override;

    // ---- Value link of the number edit --------------------------------------------------
    // While the edit is being edited the spinner leaves its text alone.
    void SetEditing(u8 on) override;
    // The edited number becomes the value (kept inside the range).
    void ApplyValue() override;

    // ---- Operations ---------------------------------------------------------------------
    // Both limits as given; minimum > maximum marks a range across 0/360 for angle mode
    // (outside angle mode the smaller limit is the lower one). The value is kept inside.
    void SetRange(i32 minimum, i32 maximum, u8 wrap);
    void SetAngleMode(u8 on);
    // A step below 1 moves by 1.
    void SetStep(i32 step);
    // Kept inside the range: in angle mode an angle outside 0..360 is taken modulo 360
    // first, and one between the two parts goes to the nearer limit.
    void SetValue(i32 value);
    i32 GetValue() const { return value; }
    tNumberEdit& NumberEdit() { return numberEdit; }
    const tNumberEdit& NumberEdit() const { return numberEdit; }
    // True when the range crosses 0/360 and angle mode is on.
    bool AngleRange() const { return crossesZero && angleMode; }

    // ---- Fields, in the order of the window protocol --------------------------------------
    tNumberEdit numberEdit;
    i32 minimum = 0;
    i32 maximum = 10;
    u8 wrap = 0;
    u8 angleMode = 0;
    i32 value = 5;
    i32 savedValue = 5;
    i32 step = 1;
    u16 downRepeat = 0;
    u16 upRepeat = 0;
    u16 extraStep = 0;
    u8 upPressed = 0;
    u8 downPressed = 0;
    u8 crossesZero = 0;
    u8 hasCaption = 0;
    // Set by the number edit while it is being edited.
    u8 numberEditing = 0;

private:
    // The key-down half of Down and Up: counts the repeat, then steps.
    u8 KeyDown(u16& repeat, i32 direction);
    // The value one step of d down (direction -1) or up (1); false when refused.
    bool Step(i64 d, i32 direction, i32* out) const;
    // The lower and upper limit outside angle mode.
    i32 Low() const { return minimum < maximum ? minimum : maximum; }
    i32 High() const { return minimum < maximum ? maximum : minimum; }
    i32 Keep(i32 v) const;
    // Where the buttons and the edit begin: below the caption when there is one.
    i32 BodyTop() const;
    void LayOutEdit();
    // The edit's range for the values the spinner can take, then its value.
    void UpdateEditRange();
    void UpdateEdit();
    void ReleaseKeys();
    void DrawCaption(u8 focusedLook);
    void DrawButtons();
};
