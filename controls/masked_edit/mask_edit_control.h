// tMaskEditControl: an edit whose text is divided by a mask into fields and edited with
// the four arrow keys alone. Left and Right move the cursor over the editable positions
// (literal fields are skipped), Up and Down step the character under the cursor through
// its field kind's characters, wrapping. Enter (SetEditMode) starts editing and commits,
// Exit (CancelEdit) goes back to the text of the moment editing began.
//
// The edit shows `displayText`, the committed text, and while editing `editText` with a
// highlighted cursor character. Text fields (kind 2) are case-folded: characters are
// looked up through the lower-case map, and every key that changes a character recases
// the text (a text set by the owner is shown as given).
//
// Invariants kept by every operation: `charIndex` holds one entry per character of
// `editText`, and `cursor` lies inside the text (0 for an empty one).
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/masked_edit/mask_field.h"
#include "kernel/array.h"

class tMaskEditControl : public tEnterableControl {
public:
    // The position of a character that is not in its kind's string (or not yet chosen).
    static constexpr u32 kEmptyPosition = 65535;

    tMaskEditControl(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);
    ~tMaskEditControl() override = default;

    u32 GetTypeId() const override { return kControlCustomEdit; }

    // The mask: n records copied (at most 10). A record of a kind outside 0..15 and 17, or
    // of a length outside 1..255, refuses the whole mask (false, the old one kept).
    bool SetFields(const tMaskField* records, i32 n);
    i32 FieldCount() const { return fieldCount; }
    const tMaskField& Field(i32 i) const { return fields[i]; }

    // The value text (the caption is the base's SetText): editText = displayText = text,
    // parsed against the mask (see mask_edit_control.cpp); with fit 0 only the first
    // field is parsed.
    void SetMaskedText(const tString& text, u8 fit);
    // editText = displayText = text, without parsing; measured again.
    void SetTextPlain(const tString& text);
    tString GetText() const { return displayText; }
    tString GetTrimmedText() const;
    i16 GetCursor() const { return cursor; }
    tString GetFieldText() const;
    tString GetHint() const { return hintText; }
    void SetHint(const tString& hint) { hintText = hint; }
    // The text built from the mask: kind-0 fields show their minimum, the first position of
    // a kind-1 field "0" at the start of the text and blanks elsewhere, literals their
    // character, other kinds their first character.
    void ResetFromMask();
    // Edit mode's cursor state, then Right as often as the trimmed text has characters.
    void MoveCursorToEnd();

    // A text field's one field (tTextEditKeyboard): length = minimum = minLength, the
    // text padded to maxLength.
    void SetSingleField(i32 minLength, i32 maxLength);

    void Draw(u8 focusedLook) override;
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // 1: refused (0 returned, nothing changes) for a mask without an editable position in
    // the text; 0: commits the trimmed text (a digit field above its maximum becomes the
    // maximum).
    u8 SetEditMode(u8 on) override;
    void CancelEdit() override;

    // The character set (the language); a set outside 0..27 reads set 0.
    void SetCharSet(u32 set) { charSet = set; }

    // ---- Fields ----------------------------------------------------------------------
    tMaskField fields[kMaxMaskFields];
    i16 fieldCount = 0;
    u32 charSet = 0;
    u8 autoFill = 1;
    u8 hasCaption = 0;
    u8 upperCase = 0;
    tString editText;
    tString hintText;
    tString savedText;
    tString displayText;
    i32 textFont;
    // One entry per character of editText: its position in its kind's string,
    // kEmptyPosition when absent, 0 for literals.
    tArray<u32> charIndex;
    i32 charIndexCount = 0;
    i32 charIndexCapacity = 0;
    // The measured text: the cursor character's x and width, the text's width and height
    // (less one each).
    i16 cursorX = 0;
    i16 cursorWidth = 0;
    i16 valueWidth = 0;
    i16 valueHeight = 0;
    i16 hScroll = 0;
    i16 field = 0;
    i16 cursor = 0;
    i16 fieldPos = 0;
    u8 leftHeld = 0;
    u8 captionRightAligned = 0;
    // The cursor is drawn in the canvas's caret form (the keyboard's entry line) instead of
    // a highlight behind the cursor character.
    u8 blockCursor = 0;

protected:
    // The field of text position i and the position within it; -1 without fields. A text
    // longer than the mask continues in the last field.
    i32 FieldOfPosition(i32 i, i32* posInField = nullptr) const;
    bool IsEditablePosition(i32 i) const;
    // The first editable position after (dir 1) or before (dir -1) i, or -1.
    i32 NextEditable(i32 i, i32 dir) const;
    // The kind's string of position i in the current set (empty for literals).
    const tString& KindString(i32 i) const;
    // Steps the character under the cursor by +1 or -1 in its kind's string.
    u8 StepCursorChar(i32 delta, u8 down);
    // Fills the cursor position with its kind's first character when it is empty.
    void FillCursorWhenEmpty();
    // Cursor moved to i; field and fieldPos follow.
    void MoveCursorTo(i32 i);
    // Re-measures the text and the cursor and scrolls the cursor into view.
    void Measure();

private:
    // charIndex for editText; unless plain, a text field is padded and digit fields get
    // their fill character first. displayText becomes editText.
    void ParseText(u8 fit, bool plain = false);
    void RecaseText(tString& text) const;
    bool ResizeCharIndex(i32 n);
    // Digit fields whose value exceeds their maximum get the maximum.
    void CapDigitFields(tString& text) const;
    void DrawValue(tGraphicStream& s, i32 x, i32 y, u32 lookFlags, u8 focusedLook);
};
