/*
 * Runs the on-screen keyboard window: it edits a private copy of the caller's text and hands the
 * result back once. CreateControls builds the entry line, character keys, command keys and help
 * text, and the other methods find them again by the control indices kept there. A pressed key
 * changes the text, cursor, case or layout, after which the entry line and help are refreshed and
 * the window is redrawn. Accept, Cancel and the popup's answer all end in Finish, while OnDestroy
 * covers a window that goes away without it.
 */
#include "windows/keyboard/keyboard.h"

#include "controls/buttons/button.h"
#include "controls/labels/help_text.h"
#include "controls/text_edit/text_edit_keyboard.h"
#include "lib/settings/packed_options.h"
#include "lib/text/text_table.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/keyboard/keyboard_geometry.h"
#include "windows/keyboard/keyboard_navigation.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_hooks.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_requests.h"

using namespace keyboard_geometry;

namespace {

constexpr i32 kKeyFont = 7;

// The entry line: the keyboard's text with its cursor drawn as a caret, a blank after the
// text giving the cursor a place at its end.
class tEntryLine : public tTextEditKeyboard {
public:
    using tTextEditKeyboard::tTextEditKeyboard;
    // The added blank exists only in the shown copy, never in the keyboard's own text. With "ABC"
    // and the cursor at 3, the caret stands on that blank. Measure comes last because it has to
    // see the new text and cursor.
    void Show(const tString& text, i32 at) {
        tString shown(text);
        shown.Append(' ');
        SetTextPlain(shown);
        editMode = 1;
        cursor = i16(at);
        Measure();
    }
};

u8 ReadLayoutRecord() {
    u32 record = kKeyboardLayoutRecord;
    tPackedOptions stored;
    // The alphabetic layout is the default, kept when the record cannot be read or is too short to
    // hold the byte.
    u8 alphabetic = 1;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0) {
        u8 value = 1;
        stored >> value;
        if (!stored.ReadShort()) alphabetic = value ? 1 : 0;
    }
    return alphabetic;
}

void WriteLayoutRecord(u8 alphabetic) {
    u32 record = kKeyboardLayoutRecord;
    tPackedOptions content;
    content << u8(alphabetic ? 1 : 0);
    tInterfaceDataStorage().WriteItem(&record, 0, content);
}

// Only a to z are folded; other characters, accented letters included, compare as they are.
u16 FoldCase(u16 c) { return c >= 'a' && c <= 'z' ? u16(c - 'a' + 'A') : c; }

} // namespace

tWndKeyboard::tWndKeyboard(const tKeyboardRequest& request, tMutex* ownerLock, const tHandle& surface,
                           tWindowFactoryPort* factory)
    : tWindow(kKeyboardIdentity, 0, u32(kWidth) | u32(kHeight) << 16, 1, 0, ownerLock, surface, factory, 0),
      text_(request.text), maxLength_(request.maxLength), companion_(request.companion) {
    title = request.title;
    result_.Assign(request.resultTarget);
    // Trailing blanks go before the cursor is placed, so it starts right after the last visible
    // character.
    text_.TrimRight();
    cursor_ = text_.Length();
    alphabetic_ = ReadLayoutRecord();
    // -1 marks a cell without a key; CreateControls fills in the control index for the cells that
    // have one.
    for (i32& k : cellKey_) k = -1;
}

bool tWndKeyboard::Open(const tKeyboardRequest& request, tMutex* ownerLock, const tHandle& surface,
                        tWindowFactoryPort* factory) {
    tWindowRequests* requests = WindowRequests();
    // Both ports are checked before the window is made, so nothing has to be undone when one is
    // absent.
    if (!factory || !requests) return false;
    tWindowRef keyboard(new tWndKeyboard(request, ownerLock, surface, factory));
    if (!keyboard) return false;
    tHandle handle;
    // Registration fills in the handle that AddWindow passes on, so it has to come first.
    if (!factory->RegisterWindow(*keyboard, handle)) return false;
    requests->AddWindow(kKeyboardIdentity, handle, keyboard->FullScreen() ? 1 : 0);
    return true;
}

void tWndKeyboard::SetAllowedCharacters(const tString& allowed) {
    // A list of up to kMaxAllowedCharacters turns the filter on; a longer one turns it off and
    // every character is allowed. An empty list turns it on with nothing allowed.
    filterOn_ = allowed.Length() < kMaxAllowedCharacters + 1 ? 1 : 0;
    const i32 n = allowed.Length() < kMaxAllowedCharacters ? allowed.Length() : kMaxAllowedCharacters;
    for (i32 i = 0; i < n; ++i) allowed_[i] = FoldCase(allowed.CharAt(i));
    // The value 10 ends the list, so allowed_ needs one slot more than kMaxAllowedCharacters, and
    // a line feed in the list itself would cut it short there.
    allowed_[n] = 10;
    Relabel();
}

// Both sides are folded to upper case, so allowing 'a' also allows 'A'.
bool tWndKeyboard::Allowed(char c) const {
    if (!filterOn_) return true;
    const u16 folded = FoldCase(u16(u8(c)));
    for (i32 i = 0; i <= kMaxAllowedCharacters && allowed_[i] != 10; ++i)
        if (allowed_[i] == folded) return true;
    return false;
}

void tWndKeyboard::CreateControls() {
    tGraphicStream* s = Stream();
    if (!s) return;
    auto* entry = new tEntryLine({i16(x + kInset), i16(y + kEntryTop)}, {u16(w - 2 * kInset), u16(kEntryHeight)},
                                 *s, 0);
    if (!entry) return;
    // The entry line only shows the text; the highlight moves among the keys.
    entry->selectable = 0;
    entryIndex_ = AddControl(entry);
    if (entryIndex_ < 0) return;

    auto addKey = [&](i32 left, i32 top, i32 width) {
        tButton* key = new tButton({i16(left), i16(top)}, {u16(width), u16(kKeyHeight)}, *s);
        if (!key) return -1;
        key->SetFont(kKeyFont);
        return AddControl(key);
    };
    for (i32 cell = 0; cell < kKeyGridCells; ++cell) {
        if (!CellHasKey(cell)) continue;
        // Cell 23, for example, lies in column 3 of row 2, counted from 0.
        const i32 left = x + kInset + (cell % kKeyGridColumns) * kCellWidth;
        const i32 top = y + kGridTop + (cell / kKeyGridColumns) * kCellHeight;
        cellKey_[cell] = addKey(left, top, kKeyWidth);
        if (cellKey_[cell] < 0) return;
    }
    for (u8 k = 0; k < kCommandCount; ++k) {
        const tCommandPlace p = CommandPlace(k);
        const i32 left = x + kInset + p.first * kCellWidth;
        // A command key covers columns first to last without the gap after the last one. Over
        // columns 2 to 4 it is two cell widths plus one key width, so its right edge lines up with
        // the grid key in column 4.
        const i32 width = (p.last - p.first + 1) * kCellWidth - (kCellWidth - kKeyWidth);
        const i32 index = addKey(left, y + kCommandTop + p.row * kCellHeight, width);
        if (index < 0) return;
        // The command keys are added one after another, and the rest of the class finds command k
        // at firstCommand_ + k. No other control may be added inside this loop.
        if (k == 0) firstCommand_ = index;
    }
    if (tHelpText* help = new tHelpText({i16(x + kInset), i16(y + kHelpTop)},
                                        {u16(w - 2 * kInset), u16(kHelpHeight)}, *s)) {
        help->active = 0;
        helpIndex_ = AddControl(help);
    }
    // The links need the indices of all keys, so this has to follow both loops above.
    Navigate();
    Relabel();
    ShowText();
    // The highlight starts on the first letter.
    SetFocusedControl(cellKey_[2 * kKeyGridColumns]);
    // The help depends on the focused key, so it is written after the focus is set.
    ShowHelp();
}

// Turns the moves KeyMove gives in grid positions into links between controls. The four directions
// are passed on in KeyMove's order, which must agree with the order SetRectEntry takes.
void tWndKeyboard::Navigate() {
    // Positions of the navigation (cells, command slots) to control indices and back.
    auto indexOf = [&](i32 position) {
        if (position >= 0 && position < kKeyGridCells) return cellKey_[position];
        if (position >= kFirstCommandSlot && position < kFirstCommandSlot + kCommandCount)
            return firstCommand_ + (position - kFirstCommandSlot);
        return -1;
    };
    auto entryOf = [&](i32 position, i32 self) {
        u16 n[4];
        for (u8 d = 0; d < 4; ++d) {
            const i32 to = indexOf(KeyMove(position, d));
            // A move that leads to no control points back at the key itself, so the highlight
            // stays where it is.
            n[d] = u16(to >= 0 ? to : self);
        }
        SetRectEntry(self, n[0], n[1], n[2], n[3]);
    };
    // The entry line is its own neighbour on all sides, and no key links to it; the help text is
    // treated likewise.
    SetRectEntry(entryIndex_, u16(entryIndex_), u16(entryIndex_), u16(entryIndex_), u16(entryIndex_));
    for (i32 cell = 0; cell < kKeyGridCells; ++cell)
        if (cellKey_[cell] >= 0) entryOf(cell, cellKey_[cell]);
    for (u8 k = 0; k < kCommandCount; ++k) entryOf(kFirstCommandSlot + k, firstCommand_ + k);
    if (helpIndex_ >= 0) SetRectEntry(helpIndex_, u16(helpIndex_), u16(helpIndex_), u16(helpIndex_), u16(helpIndex_));
}

i32 tWndKeyboard::CellOfKey(i32 index) const {
    // Cells without a key hold -1, so the first test keeps an index of -1 from matching one of
    // them.
    for (i32 cell = 0; cell < kKeyGridCells; ++cell)
        if (cellKey_[cell] >= 0 && cellKey_[cell] == index) return cell;
    return -1;
}

// Has to run after each change of case, layout or filter, as all three decide what the character
// keys show and which of them are active.
void tWndKeyboard::Relabel() {
    const u8 mode = KeyMode(upperCase_, alphabetic_);
    for (i32 cell = 0; cell < kKeyGridCells; ++cell) {
        tControl* key = Control(cellKey_[cell]);
        if (!key) continue;
        const char c = KeyCharacter(cell, mode);
        tString label;
        label.Append(c);
        key->SetText(label, 0);
        // A refused character keeps its place but its key goes inactive. Which key that is depends
        // on the layout: with only 'A' allowed, cell 20 is active in the alphabetic layout and
        // cell 30 in the QWERTY one.
        key->active = Allowed(c) ? 1 : 0;
    }
    // In command order. Shift and layout have two texts each; the table holds the one for upper
    // case and the alphabetic layout, and the tests below swap in the other. The two zeros belong
    // to the cursor keys, which get "<" and ">" instead.
    static constexpr u16 kLabels[kCommandCount] = {
        kTextKeyboardShiftUpper, kTextKeyboardSpace, kTextKeyboardBackspace, kTextKeyboardClear, 0, 0,
        kTextKeyboardQwerty, kTextKeyboardAccept, kTextKeyboardCancel};
    for (u8 k = 0; k < kCommandCount; ++k) {
        tControl* key = Control(firstCommand_ + k);
        if (!key) continue;
        u32 id = kLabels[k];
        if (k == kCommandShift && !upperCase_) id = kTextKeyboardShiftLower;
        if (k == kCommandLayout && !alphabetic_) id = kTextKeyboardAlpha;
        if (k == kCommandCursorLeft) key->SetText(tString("<"), 0);
        else if (k == kCommandCursorRight) key->SetText(tString(">"), 0);
        else key->SetText(TextString(language, id), 0);
    }
}

void tWndKeyboard::ShowText() {
    // The cast holds because entryIndex_ is only set from the tEntryLine added in CreateControls.
    if (auto* entry = static_cast<tEntryLine*>(Control(entryIndex_))) entry->Show(text_, cursor_);
}

// Puts together the moving hint, one line for the focused key and the menu key hint. Character
// keys share the insert line, which is also used when no command key has the focus.
tString tWndKeyboard::HelpText() const {
    const i32 focused = FocusedIndex();
    u32 line = kTextKeyboardHelpInsert;
    const i32 command = focused - firstCommand_;
    // The test of firstCommand_ matters: were it -1, control 2 would pass for command 3.
    if (firstCommand_ >= 0 && command >= 0 && command < kCommandCount) {
        static constexpr u16 kLines[kCommandCount] = {
            kTextKeyboardHelpLowerCase, kTextKeyboardHelpSpace,       kTextKeyboardHelpBackspace,
            kTextKeyboardHelpClear,     kTextKeyboardHelpCursorLeft,  kTextKeyboardHelpCursorRight,
            kTextKeyboardHelpQwerty,    kTextKeyboardHelpAccept,      kTextKeyboardHelpCancel};
        line = kLines[command];
        if (command == kCommandShift && !upperCase_) line = kTextKeyboardHelpUpperCase;
        if (command == kCommandLayout && !alphabetic_) line = kTextKeyboardHelpAlpha;
    }
    tString text = TextString(language, kTextKeyboardHelpMove);
    text.Append('\n');
    text.Append('\n');
    text += TextString(language, line);
    text.Append('\n');
    text += TextString(language, kTextKeyboardHelpMenu);
    return text;
}

void tWndKeyboard::ShowHelp() {
    if (tControl* help = Control(helpIndex_)) help->SetText(HelpText(), 0);
}

void tWndKeyboard::OnFocusChanged() { ShowHelp(); }

void tWndKeyboard::Insert(u16 c) {
    // A limit of 0 or less means no limit. A text that was already too long when the keyboard
    // opened refuses further characters until enough of it is deleted.
    if (maxLength_ > 0 && text_.Length() >= maxLength_) {
        SendKeyFlutter();
        return;
    }
    text_.InsertChar(cursor_, c);
    ++cursor_;
}

void tWndKeyboard::SwitchLayout() {
    alphabetic_ = alphabetic_ ? 0 : 1;
    // The choice is stored at once, not on Accept, so cancelling the keyboard does not take it
    // back.
    WriteLayoutRecord(alphabetic_);
    Relabel();
}

// Character keys are recognised by their cell, the rest by their distance from firstCommand_. An
// index that is neither, such as the entry line's, falls to the default and changes nothing.
void tWndKeyboard::OnButtonPressed(i32 index) {
    const i32 cell = CellOfKey(index);
    if (cell >= 0) {
        // The character comes from the grid and the current mode, the same pair Relabel uses, so
        // what is inserted matches the label.
        Insert(u16(u8(KeyCharacter(cell, KeyMode(upperCase_, alphabetic_)))));
    } else {
        switch (index - firstCommand_) {
        case kCommandShift:
            // Shift is a toggle: the case holds for all further letters until it is pressed again.
            upperCase_ = upperCase_ ? 0 : 1;
            Relabel();
            break;
        case kCommandSpace: Insert(' '); break;
        case kCommandBackspace:
            if (cursor_ == 0) {
                SendKeyFlutter();
                break;
            }
            // Removes the one character before the cursor: with "ABCD" and the cursor at 3, 'C'
            // goes and the cursor moves to 2.
            text_.Delete(cursor_ - 1, cursor_ - 1);
            --cursor_;
            break;
        case kCommandClear:
            text_ = tString();
            cursor_ = 0;
            break;
        case kCommandCursorLeft:
            if (cursor_ > 0) --cursor_;
            else SendKeyFlutter();
            break;
        case kCommandCursorRight:
            if (cursor_ < text_.Length()) ++cursor_;
            else SendKeyFlutter();
            break;
        case kCommandLayout: SwitchLayout(); break;
        // Accept and Cancel close the window, so they return without the refresh below.
        case kCommandAccept: Accept(); return;
        case kCommandCancel: Cancel(); return;
        default: return;
        }
    }
    ShowText();
    // The focus has not moved, but Shift and layout change their own help line when pressed.
    ShowHelp();
    RedrawWindow();
}

void tWndKeyboard::OnExitKey(u8 pressed) {
    // The keyboard is cancelled when the key is let go, not when it goes down.
    if (!pressed) Cancel();
}

void tWndKeyboard::OnMenuKey(u8 pressed) {
    // Once the result has been given there is nothing left to confirm, so no question is opened.
    if (!pressed || finished_) return;
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextKeyboardConfirmAccept);
    texts.labels[1] = TextString(language, kTextKeyboardConfirmReject);
    texts.help[0] = TextString(language, kTextKeyboardHelpAccept);
    texts.help[1] = TextString(language, kTextKeyboardHelpCancel);
    if (!tWndPopupBox::Open(*this, TextString(language, kTextKeyboardConfirmTitle),
                            TextString(language, kTextKeyboardConfirmText), kPopupQuestionIcon, texts, 1))
        SendKeyFlutter();
}

void tWndKeyboard::OnPagesKey(u8 pressed) {
    // Only the press counts, so letting the key go does not ask for a second flutter.
    if (pressed) KeyFlutterOnce();
}

void tWndKeyboard::OnWaypointKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}

void tWndKeyboard::OnPopupResult(u32 button) {
    // Any other button value leaves the keyboard open with its text unchanged.
    if (button == 1) Accept();
    else if (button == 2) Cancel();
}

void tWndKeyboard::Accept() { Finish(true); }
void tWndKeyboard::Cancel() { Finish(false); }

void tWndKeyboard::Finish(bool accepted) {
    if (finished_) return;
    // Set before the target is called, so that a further Accept or Cancel, or the destruction
    // after Close, cannot report a second result.
    finished_ = 1;
    // When no target is there to be told, the event is still broadcast and the window still
    // closes.
    if (tTextEditResult* target = result_.Get()) {
        if (accepted) {
            tString cut(text_);
            // Insert keeps to the limit, but the text the keyboard was opened with may be longer
            // and is cut only here.
            if (maxLength_ > 0 && cut.Length() > maxLength_) cut = cut.Mid(0, maxLength_ - 1);
            target->Accept(cut);
        } else {
            target->Cancel();
        }
    }
    if (auto broadcast = WindowHooks().broadcastEvent)
        broadcast(accepted ? kKeyboardAcceptEvent : kKeyboardCancelEvent);
    Close();
}

void tWndKeyboard::OnDestroy() {
    // Reached without Finish, this tells the target the edit was cancelled, so its owner is not
    // left waiting. No event is broadcast on this path.
    if (finished_) return;
    finished_ = 1;
    if (tTextEditResult* target = result_.Get()) target->Cancel();
}
