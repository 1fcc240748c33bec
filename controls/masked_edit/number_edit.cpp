/*
 * Shows a number in a masked edit whose mask is built from a range: an optional sign, the integer
 * digits and, with decimals, a separator and the fraction digits. No separate number is stored:
 * ShowUnits writes the value as text and ReadValue reads it back from there. Between them values
 * are counted in units of the last decimal, so with two decimals 12.5 is 1250 units. Starting,
 * committing or cancelling an edit is passed on to the linked control.
 */
#include "controls/masked_edit/number_edit.h"

#include "lib/text/text_table.h"

#include <cmath>

namespace {

// Counts the digits without the sign, which has a field of its own: 0 has one digit, -120 three.
i32 DigitCount(i64 v) {
    if (v < 0) v = -v;
    i32 n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// The magnitude's digits, zero-padded to the width (or left-aligned and blank-padded).
tString Digits(i64 magnitude, i32 width, bool leftAligned) {
    // The digits are produced last first and read out backwards: 42 at width 4 gives "0042", or
    // "42  " when left-aligned. A number longer than the width is not cut.
    char buf[24];
    i32 k = 0;
    do {
        buf[k++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    tString t;
    if (!leftAligned)
        for (i32 i = k; i < width; ++i) t.Append('0');
    while (k > 0) t.Append(buf[--k]);
    if (leftAligned) t.PadRight(width);
    return t;
}

} // namespace

tNumberEdit::tNumberEdit(tPoint16 topLeft, tSize16 size, tGraphicStream& s, tValueLink* linked, tControl* label,
                         u8 caption)
    : tMaskEditControl(topLeft, size, s, caption), linkedControl(linked) {
    helpLabel.Assign(label);
    // Gives the edit a mask and a text from the start: four digits, unsigned and without decimals.
    SetRange(0, 9999, 0, 0);
}

i64 tNumberEdit::Scale() const {
    i64 scale = 1;
    for (i32 i = 0; i < decimals; ++i) scale *= 10;
    return scale;
}

// For -50..1200 with a sign and two decimals the fields are 1, 4, 1 and 2 characters long. The
// shown value is lost: the edit goes to 0, or to the nearest value the range allows, so a caller
// that wants to keep it must read it first.
void tNumberEdit::SetRange(i32 minimum, i32 maximum, i32 d, u8 sign) {
    if (minimum > maximum) {
        const i32 t = minimum;
        minimum = maximum;
        maximum = t;
    }
    rangeMin = minimum;
    rangeMax = maximum;
    decimals = d < 0 ? 0 : d > kMaxDecimals ? kMaxDecimals : d;
    isSigned = sign;

    tMaskField records[4];
    i32 n = 0;
    if (isSigned) records[n++] = {kKindSign, 1, 0, minimum, maximum, 0, 0};
    const i32 minDigits = DigitCount(minimum), maxDigits = DigitCount(maximum);
    // With decimals the integer part keeps its zeros. Blanks after it would end ReadValue's digit
    // loop before the separator, and a blank would be skipped in the separator's place.
    const u32 integerKind = leftAligned && decimals <= 0 ? kKindDigitOrBlank : kKindDigit;
    records[n++] = {integerKind, i16(minDigits >= maxDigits ? minDigits : maxDigits), 0, minimum, maximum, 0, 0};
    if (decimals > 0) {
        records[n++] = {kKindLiteral, 1, 0, 0, 0, separator, 0};
        records[n++] = {leftAligned ? u32(kKindDigitOrBlank) : u32(kKindDigit), i16(decimals), 0, 0,
                        i32(Scale() - 1), u16('0'), 0};
    }
    // ShowUnits takes the width and kind of the integer part from the fields, so the mask has to
    // be set first.
    SetFields(records, n);
    ShowUnits(0);
}

void tNumberEdit::SetSeparator(u16 c) {
    separator = c;
    // Read before SetRange resets the value. The text still holds the old separator, which does no
    // harm, since ReadValue skips one character there without comparing it.
    const i64 keep = i64(GetFloatValue() * f64(Scale()));
    SetRange(rangeMin, rangeMax, decimals, isSigned);
    ShowUnits(keep);
}

void tNumberEdit::ShowUnits(i64 units) {
    const i64 scale = Scale();
    const i64 low = (isSigned ? i64(rangeMin) : (rangeMin > 0 ? i64(rangeMin) : 0)) * scale;
    // The fraction may run to its end above the maximum: a maximum of 10 with two decimals allows
    // 1099 units, shown as 10 and 99.
    const i64 high = i64(rangeMax) * scale + (scale - 1);
    if (units < low) units = low;
    if (units > high) units = high;
    // An unsigned edit shows magnitudes only: a range below 0 shows 0.
    if (!isSigned && units < 0) units = 0;
    const bool negative = units < 0;
    const i64 magnitude = negative ? -units : units;
    tString t;
    i32 f = 0;
    if (isSigned) {
        // The sign comes from the whole value, so -50 units at two decimals keep their minus
        // although the integer part is 0.
        t.Append(negative ? '-' : '+');
        ++f;
    }
    t += Digits(magnitude / scale, fields[f].length, fields[f].kind == kKindDigitOrBlank);
    if (decimals > 0) {
        t.Append(separator);
        t += Digits(magnitude % scale, decimals, false);
    }
    SetMaskedText(t, 1);
}

// Multiplied in 64 bits, so a large value reaches the range check without overflowing.
void tNumberEdit::SetValue(i32 value) { ShowUnits(i64(value) * Scale()); }

void tNumberEdit::SetFloatValue(f32 value) {
    if (std::isnan(value)) {
        ShowUnits(i64(rangeMin) * Scale());
        return;
    }
    // Rounded to the decimals first (half away from zero), then kept in the range.
    f64 scaled = f64(value) * f64(Scale());
    // Keeps infinities and huge values within what llround can return; ShowUnits then applies the
    // real range.
    if (scaled > 9e15) scaled = 9e15;
    if (scaled < -9e15) scaled = -9e15;
    ShowUnits(i64(std::llround(scaled)));
}

// Splits the text into sign, integer and fraction, the fraction in units: "-0012.50" gives true,
// 12 and 50. The sign is kept apart because an integer part of 0 could not carry it.
void tNumberEdit::ReadValue(bool* negative, i64* integer, i64* fraction) const {
    const tString t = GetTrimmedText();
    *negative = false;
    *integer = 0;
    *fraction = 0;
    i32 i = 0;
    const i32 n = t.Length();
    while (i < n && (t.CharAt(i) == ' ' || t.CharAt(i) == '+' || t.CharAt(i) == '-')) {
        if (t.CharAt(i) == '-') *negative = true;
        ++i;
    }
    for (; i < n && t.CharAt(i) >= '0' && t.CharAt(i) <= '9'; ++i)
        if (*integer < (i64(1) << 40)) *integer = *integer * 10 + (t.CharAt(i) - '0');
    if (decimals <= 0 || i >= n) return;
    ++i; // the separator
    i32 taken = 0;
    // A blank counts as the digit 0, so the digits after it keep their place value.
    for (; i < n && taken < decimals; ++i) {
        const u16 c = t.CharAt(i);
        *fraction = *fraction * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
        ++taken;
    }
    // Missing places count as zeros: a lone "5" with two decimals is 50 units.
    for (; taken < decimals; ++taken) *fraction *= 10;
}

// The fraction is dropped, not rounded, so -12.75 gives -12.
i32 tNumberEdit::GetValue() const {
    bool negative = false;
    i64 integer = 0, fraction = 0;
    ReadValue(&negative, &integer, &fraction);
    const i64 v = negative ? -integer : integer;
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : i32(v);
}

f32 tNumberEdit::GetFloatValue() const {
    bool negative = false;
    i64 integer = 0, fraction = 0;
    ReadValue(&negative, &integer, &fraction);
    // The fraction is added before the sign is applied, so -0.5 comes back negative.
    const f64 v = f64(integer) + f64(fraction) / f64(Scale());
    return f32(negative ? -v : v);
}

u8 tNumberEdit::SetEditMode(u8 on) {
    if (on) {
        // When the base refuses the edit, neither the help label nor the linked control hears of
        // it.
        if (!tMaskEditControl::SetEditMode(1)) return 0;
        if (helpLabel) {
            tString lines = TextString(charSet, kTextNumberEditHelpMove);
            lines.Append(u16('\n'));
            lines += TextString(charSet, kTextNumberEditHelpAdjust);
            helpLabel->SetText(lines, 0);
        }
        if (linkedControl) linkedControl->SetEditing(1);
        return 1;
    }
    // Read first, because the base call clears editMode; without an edit under way the linked
    // control is not called.
    const bool wasEditing = editMode;
    tMaskEditControl::SetEditMode(0);
    // The linked control is told once the committed value can be read.
    if (linkedControl && wasEditing) {
        linkedControl->SetEditing(0);
        linkedControl->ApplyValue();
    }
    return 0;
}

void tNumberEdit::CancelEdit() {
    const bool wasEditing = editMode;
    tMaskEditControl::CancelEdit();
    // ApplyValue is left out here, since the text is back to what it was before the edit.
    if (linkedControl && wasEditing) linkedControl->SetEditing(0);
}
