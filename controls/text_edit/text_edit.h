// tTextEdit: the dialog control of a free text (type id 20). It shows the text in an
// embedded tTextEditKeyboard; Enter opens the on-screen keyboard (through the keyboard
// port) with the text padded to maxLength, and the accepted text comes back through the
// result target without its trailing blanks. A companion control is told through the
// value link when editing ends.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/text_edit/keyboard_port.h"
#include "controls/text_edit/text_edit_keyboard.h"
#include "controls/value_link/value_link.h"
#include "kernel/counted_ref.h"

class tTextEdit;

// Where the keyboard window returns its text: the owning edit (cleared when the edit
// goes first) and the text.
class tTextEditResult : public tHeapObject {
public:
    explicit tTextEditResult(tTextEdit* o) : owner(o) {}
    ~tTextEditResult() = default;
    // The accepted text: stored, set into the owner (trailing blanks removed), and the
    // owner's editing ended (SetEditMode (0)).
    void Accept(const tString& accepted);
    // The entry was cancelled: the owner leaves edit mode unchanged.
    void Cancel();

    tTextEdit* owner;
    tString text;
};

using tTextEditResultRef = tCountedRef<tTextEditResult, &DeleteObject<tTextEditResult>>;

class tTextEdit : public tEnterableControl {
public:
    // The edit holds up to 10 characters; companion may be null.
    tTextEdit(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, tValueLink* companion, u8 hasCaption);
    ~tTextEdit() override;

    u32 GetTypeId() const override { return kControlTextEdit; }

    void SetLengthLimits(i32 minLength, i32 maxLength);
    // The shown text (parsed by the embedded edit, padded to its length).
    void SetText(const tString& shown) { edit->SetMaskedText(shown, 1); }
    void SetTextTrimmed(const tString& shown);
    tString GetText() const { return edit->GetTrimmedText(); }
    i16 GetCursor() const { return edit->GetCursor(); }
    // The embedded edit's text font.
    void SetFont(i32 fontId);
    tTextEditKeyboard& Edit() { return *edit; }

    // Handed to the embedded edit: the caption is its caption.
    void Draw(u8 focusedLook) override;
    void SetText(const tString& caption, u8 fitFont) override;
    u8 SetEnabled(u8 on) override;
    u8 IsEnabled() const override;
    u8 SetFocus(u8 on) override;
    bool SetCaptionWidth(i32 percent) override;
    void OnRectChanged() override;
    // 1: opens the keyboard (without a keyboard port: one trace line, and edit mode is
    // left); 0: ends editing and tells the companion.
    u8 SetEditMode(u8 on) override;
    void CancelEdit() override;

    tValueLink* companion;
    tTextEditKeyboard* edit = nullptr;
    tTextEditResultRef resultTarget;
    i16 maxLength = 10;
    tString title;
};
