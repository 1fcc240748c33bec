/*
 * Steps a 32-bit value between two limits and mirrors it in an embedded number edit. A new value
 * passes through Keep or Step, which hold it inside the range, and UpdateEdit then copies it to
 * numberEdit. In the other direction SetEditing marks an edit in progress, during which UpdateEdit
 * leaves the edit alone, and ApplyValue takes the number over. The limits are stored as given,
 * possibly reversed, so linear code goes through Low and High while angle code reads minimum and
 * maximum directly.
 */
#include "controls/spinner/spinner.h"

#include "controls/slider/slider_scale.h"

namespace {

constexpr i32 kFullTurn = 360;

tSize16 EditSize(tSize16 size) {
    // Held at 0 because a negative width would wrap in u16: 10 - 21 would become 65525.
    const i32 w = i32(size.width) - tSpinner::kEditOffset;
    return {u16(w < 0 ? 0 : w), size.height};
}

} // namespace

tSpinner::tSpinner(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tEnterableControl(topLeft, size, s),
      numberEdit({ClampToI16(i32(topLeft.x) + kEditOffset), topLeft.y}, EditSize(size), s, this, nullptr, 0) {
    hasCaption = caption;
    // Needs hasCaption, which BodyTop reads to place the edit below the caption.
    LayOutEdit();
    UpdateEditRange();
}

// ---- Geometry ------------------------------------------------------------------------

i32 tSpinner::BodyTop() const { return hasCaption ? i32(top) + textHeight + 5 : i32(top); }

void tSpinner::LayOutEdit() {
    const i16 l = ClampToI16(i32(left) + kEditOffset);
    i32 t = BodyTop();
    if (t > bottom) t = bottom;
    // A spinner narrower than its buttons keeps an empty edit at its right edge.
    const i16 r = right < l ? i16(l - 1) : right;
    const tRect16 want{l, i16(t), r, bottom};
    tRect16 have;
    // Draw calls this each time, so an unchanged rectangle ends here without another SetRect.
    if (numberEdit.GetRect(have) == want) return;
    numberEdit.SetRect({want.left, want.top}, {want.right, want.bottom});
}

void tSpinner::SetText(const tString& t, u8 fitFont) {
    tEnterableControl::SetText(t, fitFont);
    LayOutEdit();
}

void tSpinner::OnRectChanged() { LayOutEdit(); }

// ---- Values ------------------------------------------------------------------------

void tSpinner::SetRange(i32 min, i32 max, u8 wrapFlag) {
    minimum = min;
    maximum = max;
    wrap = wrapFlag;
    crossesZero = min > max;
    // The edit gets the new range first; SetValue then moves a value the limits exclude and passes
    // on the result.
    UpdateEditRange();
    SetValue(value);
}

void tSpinner::SetAngleMode(u8 on) {
    angleMode = on;
    UpdateEditRange();
    SetValue(value);
}

void tSpinner::SetStep(i32 s) { step = EffectiveStep(s); }

i32 tSpinner::Keep(i32 v) const {
    if (!AngleRange()) return ClampValue(v, Low(), High());
    // The remainder of a negative number is negative, hence the added turn: -5 becomes 355, and
    // the outer remainder brings -360 to 0. 360 itself is kept, not folded to 0.
    if (v < 0 || v > kFullTurn) v = (v % kFullTurn + kFullTurn) % kFullTurn;
    if (v <= maximum || v >= minimum) return v;
    // Between the two parts: the nearer limit.
    return i64(v) - maximum <= i64(minimum) - v ? maximum : minimum;
}

void tSpinner::SetValue(i32 v) {
    value = Keep(v);
    UpdateEdit();
}

void tSpinner::UpdateEditRange() {
    if (AngleRange()) {
        // One span cannot express the two parts, so the edit gets the full turn and Keep moves an
        // angle from the gap when ApplyValue runs.
        numberEdit.SetRange(0, kFullTurn, 0, 0);
    } else {
        numberEdit.SetRange(Low(), High(), 0, Low() < 0 ? 1 : 0);
    }
    UpdateEdit();
}

void tSpinner::UpdateEdit() {
    if (!numberEditing) numberEdit.SetValue(value);
}

void tSpinner::SetEditing(u8 on) { numberEditing = on; }

void tSpinner::ApplyValue() {
    // Cleared before SetValue, or UpdateEdit would skip the edit and leave a number there that
    // Keep had changed.
    numberEditing = 0;
    SetValue(numberEdit.GetValue());
}

// ---- Keys --------------------------------------------------------------------------

bool tSpinner::Step(i64 d, i32 direction, i32* out) const {
    // 64 bits keep v - d and v + d from overflowing near the 32-bit limits.
    const i64 v = value;
    if (!AngleRange()) {
        const i64 low = Low(), high = High();
        if (direction < 0) {
            if (v - d >= low) *out = i32(v - d);
            else if (v > low) *out = i32(low);
            else if (wrap) *out = i32(high);
            else return false;
        } else {
            if (v + d <= high) *out = i32(v + d);
            else if (v < high) *out = i32(high);
            else if (wrap) *out = i32(low);
            else return false;
        }
        return true;
    }
    // Angle range: the upper part minimum..360, the lower part 0..maximum. A step stops
    // at a limit first; only from the limit is it refused or wrapped.
    const bool upper = v >= minimum;
    // With 350..10, stepping down 5 from 3 gives 358, while 20 would give 343 and stops at 350.
    // Stepping up 5 from 358 gives 3.
    if (direction < 0) {
        if (upper) {
            if (v - d >= minimum) *out = i32(v - d);
            else if (v > minimum) *out = minimum;
            else if (wrap) *out = maximum;
            else return false;
        } else if (v >= d) {
            *out = i32(v - d);
        } else {
            // Through 0 into the upper part, not past its lower limit.
            const i64 t = v - d + kFullTurn;
            *out = t >= minimum ? i32(t) : minimum;
        }
    } else {
        if (!upper) {
            if (v + d <= maximum) *out = i32(v + d);
            else if (v < maximum) *out = maximum;
            else if (wrap) *out = minimum;
            else return false;
        } else if (v + d <= kFullTurn) {
            *out = i32(v + d);
        } else {
            // Through 360 into the lower part, not past its upper limit.
            const i64 t = v + d - kFullTurn;
            *out = t <= maximum ? i32(t) : maximum;
        }
    }
    return true;
}

u8 tSpinner::KeyDown(u16& repeat, i32 direction) {
    // The first five key-downs move by the plain step, the sixth by step + 1, and from the
    // fifteenth on by step + 10. Both keys share extraStep, so releasing either one resets it.
    if (repeat < kRepeatsBeforeFaster) ++repeat;
    else if (extraStep < kMaxExtraStep) ++extraStep;
    i32 next = value;
    if (!Step(i64(EffectiveStep(step)) + extraStep, direction, &next)) return 1;
    value = next;
    UpdateEdit();
    return 0;
}

u8 tSpinner::OnDownKey(u8 down) {
    if (!down) {
        downPressed = 0;
        downRepeat = 0;
        extraStep = 0;
        return 0;
    }
    // Set before the step, so the button is drawn sunk even when the step is refused.
    downPressed = 1;
    return KeyDown(downRepeat, -1);
}

u8 tSpinner::OnUpKey(u8 down) {
    if (!down) {
        upPressed = 0;
        upRepeat = 0;
        extraStep = 0;
        return 0;
    }
    upPressed = 1;
    return KeyDown(upRepeat, 1);
}

u8 tSpinner::OnLeftKey(u8) { return 0; }

u8 tSpinner::OnRightKey(u8) { return 0; }

void tSpinner::ReleaseKeys() {
    upPressed = downPressed = 0;
    upRepeat = downRepeat = 0;
    extraStep = 0;
}

u8 tSpinner::SetEditMode(u8 on) {
    editMode = on;
    // Saved on leaving too, so a CancelEdit after the edit has ended keeps the value it ended
    // with.
    savedValue = value;
    ReleaseKeys();
    return on;
}

void tSpinner::CancelEdit() {
    editMode = 0;
    ReleaseKeys();
    SetValue(savedValue);
}
