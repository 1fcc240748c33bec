/*
 * The mask divides editText into fields, and charIndex keeps, for the characters of the text,
 * their places in the strings of their kinds. A new text or mask goes through ParseText, which
 * rebuilds charIndex and copies the text to displayText. The arrow keys then change editText and
 * charIndex together and leave displayText alone, so GetText gives the committed text during an
 * edit. SetEditMode(1) saves the trimmed text, SetEditMode(0) caps and commits the edited one, and
 * CancelEdit parses the saved one again. Measure follows these changes because the cursor's place
 * and the scroll depend on the characters.
 */
#include "controls/masked_edit/mask_edit_control.h"

#include "controls/base/layout_values.h"
#include "controls/masked_edit/char_sets.h"
#include "graphics/canvas/font_table.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "kernel/interrupt.h"
#include "lib/text/text_tables.h"

namespace {

i16 ToI16(i64 v) { return ClampToI16(v); }

// True for blanks, digits and punctuation, which both case maps leave equal; RecaseText takes such
// a character as a word boundary.
bool IsCaseless(u16 c) { return LowerCaseOf(c) == UpperCaseOf(c); }

// The field's positions within a text of n characters: [start, end). The last field
// holds the rest of a text longer than the mask.
struct tSpan {
    i32 start;
    i32 end;
};

} // namespace

tMaskEditControl::tMaskEditControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tEnterableControl(topLeft, size, s), hasCaption(caption), textFont(ControlLayoutValues().editFont) {
    captionAbove = 1;
    dropFlag = 1;
    Measure();
}

// With n = 0 the mask is cleared, and records may then be null. Records past the tenth are dropped
// before the check, so a bad kind there refuses nothing.
bool tMaskEditControl::SetFields(const tMaskField* records, i32 n) {
    if (n < 0 || (n > 0 && !records)) return false;
    if (n > kMaxMaskFields) n = kMaxMaskFields;
    // The records are checked before the first one is copied, so a refusal leaves the old mask
    // whole.
    for (i32 i = 0; i < n; ++i)
        if (!IsValidKind(records[i].kind) || records[i].length < 1 || records[i].length > kMaxFieldLength) return false;
    for (i32 i = 0; i < n; ++i) fields[i] = records[i];
    fieldCount = i16(n);
    // The present text is kept, but its entries in charIndex refer to strings of the old mask's
    // kinds and must be looked up again.
    ParseText(1);
    Measure();
    return true;
}

// Adds up field lengths until the position falls inside one. With lengths 2, 1, 2, position 3 is
// field 2 at offset 0, and position 9, past the mask, is still field 2 at offset 6.
i32 tMaskEditControl::FieldOfPosition(i32 i, i32* posInField) const {
    if (fieldCount == 0 || i < 0) return -1;
    i32 start = 0;
    for (i32 f = 0; f < fieldCount; ++f) {
        if (i < start + fields[f].length || f == fieldCount - 1) {
            if (posInField) *posInField = i - start;
            return f;
        }
        start += fields[f].length;
    }
    return -1;
}

const tString& tMaskEditControl::KindString(i32 i) const {
    const i32 f = FieldOfPosition(i);
    // Kind 16 lies just past the table's kinds, so this asks for its empty string, which marks the
    // position as not editable.
    if (f < 0 || !IsEditableKind(fields[f].kind)) return MaskCharSet(0, kMaskKindCount);
    return MaskCharSet(charSet, fields[f].kind);
}

// The non-empty string matters beyond the cursor's path: StepCursorChar divides by its length.
bool tMaskEditControl::IsEditablePosition(i32 i) const {
    return i >= 0 && i < editText.Length() && KindString(i).Length() > 0;
}

// The search leaves out i itself, so a start of -1 with dir 1 finds the first editable position of
// the text.
i32 tMaskEditControl::NextEditable(i32 i, i32 dir) const {
    for (i32 j = i + dir; j >= 0 && j < editText.Length(); j += dir) {
        if (IsEditablePosition(j)) return j;
        if ((j & 255) == 0) PreemptionPoint();
    }
    return -1;
}

// The capacity grows and is never given back. Old entries are not carried into a new array, so the
// caller has to write all n of them, as ParseText does. On failure the old array and count stay.
bool tMaskEditControl::ResizeCharIndex(i32 n) {
    if (n > charIndexCapacity) {
        tArray<u32> fresh;
        if (!fresh.Allocate(u32(n))) return false;
        charIndex = fresh;
        charIndexCapacity = n;
    }
    charIndexCount = n;
    return true;
}

void tMaskEditControl::SetMaskedText(const tString& text, u8 fit) {
    editText = text;
    ParseText(fit);
    Measure();
}

void tMaskEditControl::SetTextPlain(const tString& text) {
    // The text stays as given (no padding, no fill); its positions are looked up.
    editText = text;
    ParseText(1, true);
    Measure();
}

// The order of steps matters. Padding changes the length, so it comes before charIndex is sized,
// and leading zeros are replaced before the lookup, so that the entries describe the characters
// finally shown.
void tMaskEditControl::ParseText(u8 fit, bool plain) {
    // A text field pads the text to its length with its first character (the blank).
    if (!plain && fieldCount > 0 && fields[0].kind == kKindText) {
        const tString& chars = MaskCharSet(charSet, kKindText);
        const u16 blank = chars.Length() > 0 ? chars.CharAt(0) : u16(' ');
        // For a text field the maximum is a length: with 20, "abc" gets 17 blanks. A longer text
        // is not cut.
        const i32 target = fields[0].maximum < kMaxFieldLength ? fields[0].maximum : kMaxFieldLength;
        while (editText.Length() < target) editText.Append(blank);
    }
    const i32 n = editText.Length();
    if (!ResizeCharIndex(n)) {
        // No room for the entries: an empty text keeps the invariant.
        editText = tString();
        displayText = editText;
        charIndexCount = 0;
        cursor = 0;
        return;
    }
    u32* index = charIndex.Data();
    i32 start = 0;
    for (i32 f = 0; f < fieldCount && start < n; ++f) {
        const tMaskField& fd = fields[f];
        const i32 nominalEnd = start + fd.length;
        // The last field runs to the end of the text and the others are clipped to it. With
        // lengths 2, 1, 2 and 8 characters, the last field covers 3 to 7.
        const i32 end = f == fieldCount - 1 ? n : (nominalEnd < n ? nominalEnd : n);
        // Marked as empty, such a position takes its kind's first character when the cursor
        // reaches it by Right with autoFill on.
        if (f > 0 && !fit) {
            // Only the first field is parsed: the rest keeps its characters, unchosen.
            for (i32 j = start; j < n; ++j) index[j] = IsEditablePosition(j) ? kEmptyPosition : 0;
            break;
        }
        if (!IsEditableKind(fd.kind)) {
            for (i32 j = start; j < end; ++j) index[j] = 0;
            start = end;
            continue;
        }
        // With a blank as fill character, "0042" becomes "  42" and "0000" becomes "   0". A fill
        // character that is not in the kind's string gets kEmptyPosition below.
        if (!plain && IsDigitKind(fd.kind) && fd.character != 0) {
            // Leading zeros become the fill character, but for the field's last digit and a
            // zero that a blank follows.
            for (i32 j = start; j < end; ++j) {
                const u16 c = editText.CharAt(j);
                if (c != '0' && c != ' ') break;
                if (c == '0' && j != end - 1 && !(j + 1 < n && editText.CharAt(j + 1) == ' '))
                    editText.SetCharAt(j, fd.character);
            }
        }
        const tString& chars = MaskCharSet(charSet, fd.kind);
        for (i32 j = start; j < end; ++j) {
            u16 c = editText.CharAt(j);
            // Only the lookup is folded: 'A' and 'a' share an entry, while editText keeps the case
            // it was given. This is also why RecaseText can leave charIndex alone.
            if (fd.kind == kKindText) c = LowerCaseOf(c);
            const i32 at = chars.FindChar(c);
            index[j] = at < 0 ? kEmptyPosition : u32(at);
        }
        start = end;
    }
    if (fieldCount == 0)
        for (i32 j = 0; j < n; ++j) index[j] = 0;
    displayText = editText;
    // A shorter text may leave the cursor past its end; it goes to the last character, or to 0 in
    // an empty text.
    if (cursor >= n) MoveCursorTo(n > 0 ? n - 1 : 0);
}

// Without upperCase, a letter becomes a capital at the start or after a caseless character other
// than an apostrophe: "o'neil 2b" becomes "O'neil 2B". Fields of other kinds keep their case.
void tMaskEditControl::RecaseText(tString& t) const {
    const i32 n = t.Length();
    for (i32 j = 0; j < n; ++j) {
        const i32 f = FieldOfPosition(j);
        if (f < 0 || fields[f].kind != kKindText) continue;
        const u16 c = t.CharAt(j);
        bool upper = upperCase;
        if (!upper) {
            const u16 before = j > 0 ? t.CharAt(j - 1) : u16(' ');
            upper = j == 0 || (IsCaseless(before) && before != '\'');
        }
        t.SetCharAt(j, upper ? UpperCaseOf(c) : LowerCaseOf(c));
    }
}

// In a text field the trailing characters with entry 0, the padding, are dropped. In a
// digit-or-blank field the blanks are taken out and added again at its end, so " 1 2" gives "12  "
// and following fields keep their positions. Four blanks at the start of the text give "0   ".
tString tMaskEditControl::GetTrimmedText() const {
    i32 n = editText.Length();
    if (fieldCount > 0 && fields[0].kind == kKindText) {
        const u32* index = charIndex.Data();
        while (n > 0 && n <= charIndexCount && index[n - 1] == 0) --n;
    }
    tString out;
    i32 f = 0, fieldEnd = fieldCount > 0 ? fields[0].length : 0;
    for (i32 i = 0; i < n; ++i) {
        while (fieldCount > 0 && f < fieldCount - 1 && i >= fieldEnd) fieldEnd += fields[++f].length;
        const u16 c = editText.CharAt(i);
        if (!(fieldCount > 0 && fields[f].kind == kKindDigitOrBlank && c == ' ')) out.Append(c);
        if (fieldCount > 0 && i == fieldEnd - 1) {
            // A complete field: an empty text becomes "0", then blanks up to the field's end.
            if (out.IsEmpty()) out.Append('0');
            out.PadRight(fieldEnd);
        }
    }
    return out;
}

tString tMaskEditControl::GetFieldText() const {
    i32 pos = 0;
    const i32 f = FieldOfPosition(cursor, &pos);
    if (f < 0 || editText.IsEmpty()) return tString();
    const i32 first = cursor - pos;
    i32 last = f == fieldCount - 1 ? editText.Length() - 1 : first + fields[f].length - 1;
    // Both ends are inclusive indexes, and a text shorter than the mask can end inside the field.
    if (last > editText.Length() - 1) last = editText.Length() - 1;
    return editText.Mid(first, last);
}

// Builds a text field by field from the mask, then parses it like one set by the owner, so
// charIndex and the measures follow.
void tMaskEditControl::ResetFromMask() {
    tString t;
    for (i32 f = 0; f < fieldCount; ++f) {
        const tMaskField& fd = fields[f];
        if (fd.kind == kKindDigit) {
            // The minimum's digits, zero-padded (its last digits when longer than the field).
            const i64 m = fd.minimum < 0 ? -i64(fd.minimum) : i64(fd.minimum);
            char digits[24];
            i32 k = 0;
            i64 v = m;
            do {
                digits[k++] = char('0' + v % 10);
                v /= 10;
            } while (v > 0);
            // The digits were stored last first, so counting j down writes them in reading order:
            // 42 in three places gives "042", 1234 gives "234".
            for (i32 j = fd.length - 1; j >= 0; --j) t.Append(j < k ? digits[j] : '0');
        } else if (fd.kind == kKindDigitOrBlank) {
            for (i32 j = 0; j < fd.length; ++j) t.Append(t.IsEmpty() ? '0' : ' ');
        } else if (fd.kind == kKindLiteral) {
            for (i32 j = 0; j < fd.length; ++j) t.Append(fd.character);
        } else {
            const tString& chars = MaskCharSet(charSet, fd.kind);
            const u16 first = chars.Length() > 0 ? chars.CharAt(0) : u16(' ');
            for (i32 j = 0; j < fd.length; ++j) t.Append(first);
        }
    }
    SetMaskedText(t, 1);
}

// Starts at the first editable position, so as many steps as there are characters lead just past
// the last one. With "ab" padded to five, two steps put the cursor on position 2. A refused step
// at the end of the text does nothing.
void tMaskEditControl::MoveCursorToEnd() {
    SetEditMode(1);
    const i32 n = GetTrimmedText().Length();
    for (i32 i = 0; i < n; ++i) OnRightKey(1);
}

// Both lengths are brought into range first, since SetFields would refuse a length outside 1..255.
// It also parses the present text again, which pads it at once.
void tMaskEditControl::SetSingleField(i32 minLength, i32 maxLength) {
    tMaskField f;
    f.kind = kKindText;
    f.length = i16(minLength < 1 ? 1 : minLength > kMaxFieldLength ? kMaxFieldLength : minLength);
    f.minimum = f.length;
    f.maximum = maxLength < 0 ? 0 : maxLength > kMaxFieldLength ? kMaxFieldLength : maxLength;
    SetFields(&f, 1);
}

// The position is not checked here; callers pass 0 or one found inside the text. Without a field,
// field and fieldPos become 0.
void tMaskEditControl::MoveCursorTo(i32 i) {
    cursor = ToI16(i);
    i32 pos = 0;
    const i32 f = FieldOfPosition(i, &pos);
    field = ToI16(f < 0 ? 0 : f);
    fieldPos = ToI16(f < 0 ? 0 : pos);
}

// Gives the cursor position a real entry, so that what is shown and what the next step starts from
// agree. The recasing is needed because the new character can change the case of the letter after
// it.
void tMaskEditControl::FillCursorWhenEmpty() {
    if (!IsEditablePosition(cursor) || cursor >= charIndexCount) return;
    u32* index = charIndex.Data();
    if (index[cursor] != kEmptyPosition) return;
    const tString& chars = KindString(cursor);
    index[cursor] = 0;
    editText.SetCharAt(cursor, chars.CharAt(0));
    RecaseText(editText);
}

// Returns 1 when the step is refused and 0 otherwise, also for a key release.
u8 tMaskEditControl::StepCursorChar(i32 delta, u8 down) {
    if (!down) return 0;
    if (!IsEditablePosition(cursor) || cursor >= charIndexCount) return 1;
    const tString& chars = KindString(cursor);
    const i32 n = chars.Length();
    u32* index = charIndex.Data();
    // An empty position first takes the kind's first character.
    const i32 at = index[cursor] == kEmptyPosition ? 0 : i32(index[cursor] % u32(n));
    // The second modulo brings a negative remainder back into range: with 10 characters, Down from
    // entry 0 gives 9 and Up from 9 gives 0. The entry itself was reduced above because SetCharSet
    // does not parse again, so it may lie past the end of a shorter string.
    const i32 next = ((at + delta) % n + n) % n;
    index[cursor] = u32(next);
    editText.SetCharAt(cursor, chars.CharAt(next));
    const i32 f = FieldOfPosition(cursor);
    if (fields[f].kind == kKindText) RecaseText(editText);
    Measure();
    return 0;
}

u8 tMaskEditControl::OnDownKey(u8 down) { return StepCursorChar(-1, down); }

u8 tMaskEditControl::OnUpKey(u8 down) { return StepCursorChar(1, down); }

u8 tMaskEditControl::OnLeftKey(u8 down) {
    // Recorded before the other tests, so that a release and a refused move are noted too.
    leftHeld = down;
    if (!down) return 0;
    const i32 to = NextEditable(cursor, -1);
    if (to < 0) return 1;
    MoveCursorTo(to);
    Measure();
    return 0;
}

u8 tMaskEditControl::OnRightKey(u8 down) {
    if (!down) return 0;
    const i32 to = NextEditable(cursor, 1);
    // Nothing to move to (the last character, or only literals after it): refused.
    if (to < 0) return 1;
    MoveCursorTo(to);
    if (autoFill) FillCursorWhenEmpty();
    Measure();
    return 0;
}

u8 tMaskEditControl::SetEditMode(u8 on) {
    if (on) {
        // A mask of one literal, or without an editable position in the text, takes no edit.
        if (fieldCount == 1 && fields[0].kind == kKindLiteral) return 0;
        const i32 first = NextEditable(-1, 1);
        if (first < 0) return 0;
        // Taken before the fill below can change a character, so that CancelEdit brings back the
        // text as it was.
        savedText = GetTrimmedText();
        editMode = 1;
        hScroll = 0;
        MoveCursorTo(first);
        if (autoFill) FillCursorWhenEmpty();
        Measure();
        return 1;
    }
    tString committed = GetTrimmedText();
    // Complete fields keep their mask positions in the trimmed text, which the capping relies on.
    // It comes before SetMaskedText, so editText and displayText both receive the capped value.
    CapDigitFields(committed);
    editMode = 0;
    MoveCursorTo(0);
    hScroll = 0;
    SetMaskedText(committed, 1);
    return 0;
}

void tMaskEditControl::CancelEdit() {
    // Outside an edit savedText may be empty or belong to an earlier edit, so it must not be put
    // back.
    if (!editMode) return;
    editMode = 0;
    MoveCursorTo(0);
    hScroll = 0;
    SetMaskedText(savedText, 1);
}

// Replaces in place, so the length of the text and the later fields stay. With maximum 50 and
// three places, "999" becomes "050" in a digit field and "50 " in a digit-or-blank field. A
// negative maximum sets no limit, and a field that the text does not fully cover is left alone.
void tMaskEditControl::CapDigitFields(tString& t) const {
    i32 start = 0;
    for (i32 f = 0; f < fieldCount; ++f) {
        const tMaskField& fd = fields[f];
        const i32 end = start + fd.length;
        if (IsDigitKind(fd.kind) && fd.maximum >= 0 && end <= t.Length()) {
            i64 value = 0;
            bool any = false;
            for (i32 j = start; j < end; ++j) {
                const u16 c = t.CharAt(j);
                if (c < '0' || c > '9') continue;
                any = true;
                // Past 2^40 the value stops growing: it is already above any 32-bit maximum, and
                // the multiplication cannot overflow.
                if (value < (i64(1) << 40)) value = value * 10 + (c - '0');
            }
            if (any && value > fd.maximum) {
                tString digits(fd.maximum, false);
                if (digits.Length() <= fd.length) {
                    if (fd.kind == kKindDigit) digits.PadLeft('0', fd.length);
                    else digits.PadRight(fd.length);
                    for (i32 j = 0; j < fd.length; ++j) t.SetCharAt(start + j, digits.CharAt(j));
                }
            }
        }
        start = end;
    }
}

void tMaskEditControl::Measure() {
    const i32 n = editText.Length();
    // The cursor is brought inside the text before it is used as the range to measure.
    if (cursor >= n) cursor = ToI16(n > 0 ? n - 1 : 0);
    if (cursor < 0) cursor = 0;
    tTextSize size;
    i32 rangeWidth = 0, rangeStart = 0;
    GetTextExtentRange(FontTableEntry(textFont), cursor, cursor, editText, size, rangeWidth, rangeStart);
    valueWidth = ToI16(i64(size.width) - 1);
    valueHeight = ToI16(i64(size.height) - 1);
    cursorX = ToI16(rangeStart);
    cursorWidth = ToI16(rangeWidth);
    const i64 view = i64(width) - 10;
    i64 scroll = hScroll;
    // Scrolls just far enough to show the cursor character. With width 60 the view is 50: a cursor
    // at 70, 8 wide, scrolls from 0 to 28, and moving back to 20 scrolls to 20. For a character
    // wider than the view the second test wins and its right edge is shown.
    if (scroll > cursorX) scroll = cursorX;
    if (scroll < i64(cursorX) + cursorWidth - view) scroll = i64(cursorX) + cursorWidth - view;
    if (scroll < 0) scroll = 0;
    hScroll = ToI16(scroll);
}
