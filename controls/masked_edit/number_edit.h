// tNumberEdit: a masked edit of a number (type id 17): an optional sign field, the
// integer digits, and with decimals a separator and the decimal digits. While editing
// it shows two help lines of its language in a help label, and it keeps a linked
// control (a spinner) told through the value link.
#pragma once

#include "controls/masked_edit/mask_edit_control.h"
#include "controls/value_link/value_link.h"
#include "kernel/counted_ref.h"

using tControlRef = tCountedRef<tControl, &DeleteObject<tControl>>;

class tNumberEdit : public tMaskEditControl {
public:
    // The separator of the decimal field until the owner sets one.
    static constexpr u16 kDefaultSeparator = '.';
    static constexpr i32 kMaxDecimals = 9;

    // linkedControl and helpLabel may be null; the label is held by a counted reference.
    tNumberEdit(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, tValueLink* linkedControl,
                tControl* helpLabel, u8 hasCaption);
    ~tNumberEdit() override = default;

    u32 GetTypeId() const override { return kControlNumberEdit; }

    // The mask for the range (decimals 0..9; the bounds in order); the shown value is
    // kept inside the range.
    void SetRange(i32 minimum, i32 maximum, i32 decimals, u8 isSigned);
    // The value clamped into minimum..maximum; the sign field shows + or -.
    void SetValue(i32 value);
    // The value rounded to the decimals first, then kept between the minimum and
    // maximum + 0.9...9; NaN shows the minimum.
    void SetFloatValue(f32 value);
    // The trimmed text read as a decimal integer (the integer part) or fraction.
    i32 GetValue() const;
    f32 GetFloatValue() const;
    void SetHelpLabel(tControl* label) { helpLabel.Assign(label); }
    // The decimal field's separator (the mask is built again).
    void SetSeparator(u16 c);

    u8 SetEditMode(u8 on) override;
    void CancelEdit() override;

    u8 leftAligned = 0;
    u8 isSigned = 0;
    i32 rangeMin = 0;
    i32 rangeMax = 9999;
    i32 decimals = 0;
    u16 separator = kDefaultSeparator;
    tControlRef helpLabel;
    tValueLink* linkedControl = nullptr;

private:
    // Shows sign, integer part and decimals (value in units of 10^-decimals).
    void ShowUnits(i64 units);
    i64 Scale() const;
    // The trimmed text: its sign, integer digits and decimal digits.
    void ReadValue(bool* negative, i64* integer, i64* fraction) const;
};
