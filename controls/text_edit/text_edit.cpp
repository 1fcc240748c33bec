/*
 * Forwards drawing, focus and caption to an embedded edit and runs editing as an exchange with the
 * keyboard window. SetEditMode(1) opens the window with a request that carries the result target;
 * the answer comes back through Accept or Cancel on that target, which end the editing here. The
 * companion hears of the start and the end, but applies its value only when editing ends through
 * SetEditMode(0).
 */
#include "controls/text_edit/text_edit.h"

#include "kernel/trace.h"

void tTextEditResult::Accept(const tString& accepted) {
    text = accepted;
    if (!owner) return;
    owner->SetTextTrimmed(text);
    // Comes after the text is set, because ending the edit calls the companion's ApplyValue, which
    // must find the new text in place.
    owner->SetEditMode(0);
}

void tTextEditResult::Cancel() {
    if (owner) owner->CancelEdit();
}

tTextEdit::tTextEdit(tPoint16 topLeft, tSize16 size, tGraphicStream& s, tValueLink* c, u8 hasCaption)
    : tEnterableControl(topLeft, size, s), companion(c) {
    edit = new tTextEditKeyboard(topLeft, size, s, hasCaption);
    textWidth = 0;
    textHeight = 0;
    resultTarget.Assign(new tTextEditResult(this));
    maxLength = 10;
    if (edit) edit->SetSingleField(1, 10);
}

tTextEdit::~tTextEdit() {
    // A keyboard window still holding the target no longer reaches this edit.
    if (resultTarget) resultTarget->owner = nullptr;
    resultTarget.Reset();
    delete edit;
}

void tTextEdit::SetLengthLimits(i32 minLength, i32 maxLen) {
    maxLength = ClampToI16(maxLen);
    if (edit) edit->SetSingleField(minLength, maxLen);
}

void tTextEdit::SetTextTrimmed(const tString& shown) {
    tString t(shown);
    t.TrimRight();
    SetText(t);
}

void tTextEdit::SetFont(i32 fontId) {
    if (!edit) return;
    edit->textFont = fontId;
    edit->SetMaskedText(edit->GetText(), 1);
}

void tTextEdit::Draw(u8 focusedLook) {
    if (edit) edit->Draw(focusedLook);
}

void tTextEdit::SetText(const tString& caption, u8 fitFont) {
    // Qualified, so that the tControl version runs whatever the embedded edit's class overrides.
    if (edit) edit->tControl::SetText(caption, fitFont);
}

u8 tTextEdit::SetEnabled(u8 on) {
    enabled = on;
    return edit ? edit->SetEnabled(on) : on;
}

u8 tTextEdit::IsEnabled() const { return edit ? edit->IsEnabled() : enabled; }

u8 tTextEdit::SetFocus(u8 on) {
    focused = on;
    return edit ? edit->SetFocus(on) : on;
}

bool tTextEdit::SetCaptionWidth(i32 percent) { return edit ? edit->SetCaptionWidth(percent) : false; }

void tTextEdit::OnRectChanged() {
    if (edit) edit->SetRect({left, top}, {right, bottom});
}

u8 tTextEdit::SetEditMode(u8 on) {
    if (on) {
        tKeyboardPort* port = InstalledKeyboardPort();
        if (!port || !edit || !resultTarget) {
            DbgPrintf("text edit: no keyboard window to edit with");
            editMode = 0;
            return 0;
        }
        tKeyboardRequest request;
        request.text = edit->GetText();
        if (maxLength > 0) request.text.PadRight(maxLength);
        request.maxLength = maxLength;
        request.title = title;
        request.stream = stream.Get();
        request.resultTarget = resultTarget.Get();
        request.companion = companion;
        // Set before Open, so that an answer given while Open is still running finds the edit in
        // edit mode.
        editMode = 1;
        if (companion) companion->SetEditing(1);
        if (!port->Open(request)) {
            editMode = 0;
            if (companion) companion->SetEditing(0);
            return 0;
        }
        // Read back instead of returning 1: an Accept or Cancel during Open has already cleared
        // it, and the caller then gets 0.
        return editMode;
    }
    // Without an edit in progress the companion is left alone, so ending twice applies its value
    // once.
    const bool wasEditing = editMode;
    editMode = 0;
    if (companion && wasEditing) {
        companion->SetEditing(0);
        companion->ApplyValue();
    }
    return 0;
}

void tTextEdit::CancelEdit() {
    const bool wasEditing = editMode;
    editMode = 0;
    // No ApplyValue here, unlike SetEditMode(0): a cancelled entry has nothing to apply.
    if (companion && wasEditing) companion->SetEditing(0);
}
