// tWndKeyboard: the on-screen keyboard a text edit opens to have its text typed. A grid of
// character keys (alphabetic or QWERTY, upper or lower case), the command keys below it,
// the entry line with its text cursor above it and the highlighted key's help text at the
// bottom.
//
// Keys: the arrows move the highlight between neighbouring keys (keyboard_navigation.h); Enter presses
// the highlighted key; Exit cancels; MENU asks in a question box whether to accept or
// reject the text (Exit on that box goes back to typing).
//
// Accepting cuts the text to the maximum length and hands it to the opening edit's result
// target (tTextEditResult::Accept: the edit shows it and leaves edit mode); cancelling
// leaves the edit as it was (tTextEditResult::Cancel). Either broadcasts its sound event
// (79 accept, 78 cancel) through the window hooks and closes the keyboard.
//
// Text: trailing blanks of the text given are dropped when the keyboard opens; a key that
// would make the text longer than the maximum length is refused with a key flutter.
//
// Allowed characters (SetAllowedCharacters): with the filter on, a character key whose
// character is not in the list (case-blind) is drawn engraved and refused with a key
// flutter when pressed; the highlight still passes over it. Space and the command keys
// are never filtered.
//
// Layout: settings record 155 (one byte, 1 alphabetic) is read at opening (alphabetic
// when it is missing) and written when the user switches layout.
#pragma once

#include "controls/text_edit/keyboard_port.h"
#include "controls/text_edit/text_edit.h"
#include "windows/keyboard/key_grid.h"
#include "windows/window/window.h"

inline constexpr tWindowIdentity kKeyboardIdentity{1, 3};
inline constexpr u32 kKeyboardLayoutRecord = 155;
inline constexpr u32 kKeyboardAcceptEvent = 79;
inline constexpr u32 kKeyboardCancelEvent = 78;
inline constexpr i32 kMaxAllowedCharacters = 55;

// The command keys, in control order after the character keys.
enum tKeyboardCommand : u8 {
    kCommandShift,
    kCommandSpace,
    kCommandBackspace,
    kCommandClear,
    kCommandCursorLeft,
    kCommandCursorRight,
    kCommandLayout,
    kCommandAccept,
    kCommandCancel,
    kCommandCount
};

class tWndKeyboard : public tWindow {
public:
    // The keyboard of a request (text, maximum length, title, result target, companion)
    // on the surface, owner lock and factory of the GroupManager. The request's stream is
    // not used: the window draws through its own.
    tWndKeyboard(const tKeyboardRequest& request, tMutex* ownerLock, const tHandle& surface,
                 tWindowFactoryPort* factory);

    // Makes the keyboard, registers it with the factory and asks the GroupManager to show
    // it. False (and nothing shown) without a factory, requests or memory.
    static bool Open(const tKeyboardRequest& request, tMutex* ownerLock, const tHandle& surface,
                     tWindowFactoryPort* factory);

    // A list shorter than 56 characters turns the filter on (the first 55 kept).
    void SetAllowedCharacters(const tString& allowed);
    bool FilterOn() const { return filterOn_ != 0; }

    // ---- State, read by tests ---------------------------------------------------------
    const tString& Text() const { return text_; }
    i32 Cursor() const { return cursor_; }
    u8 UpperCase() const { return upperCase_; }
    u8 Alphabetic() const { return alphabetic_; }
    // The control index of cell `cell`'s key (-1 for a blank cell) and of a command key.
    i32 KeyIndexOfCell(i32 cell) const { return cell >= 0 && cell < kKeyGridCells ? cellKey_[cell] : -1; }
    i32 CommandIndex(u8 command) const { return firstCommand_ + command; }
    // The cell of a key's control index (-1 when it is not a character key).
    i32 CellOfKey(i32 index) const;
    // The help text shown for the highlighted key.
    tString HelpText() const;
    // Accept (1) and cancel (0), as the keys and the confirmation do.
    void Accept();
    void Cancel();

    void CreateControls() override;
    void OnButtonPressed(i32 index) override;
    void OnExitKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnWaypointKey(u8 pressed) override;
    void OnFocusChanged() override;
    // The confirmation box: 1 accepts, 2 rejects, 0 goes back to typing.
    void OnPopupResult(u32 button) override;
    // Closed without an answer (all windows closed): the edit leaves edit mode unchanged.
    void OnDestroy() override;

private:
    void Finish(bool accepted);
    void Insert(u16 c);
    void Relabel();
    void ShowText();
    void ShowHelp();
    void Navigate();
    void SwitchLayout();
    bool Allowed(char c) const;

    tString text_;
    i32 cursor_ = 0;
    i16 maxLength_ = 0;
    tTextEditResultRef result_;
    tValueLink* companion_ = nullptr;
    u8 alphabetic_ = 1;
    u8 upperCase_ = 1;
    u16 allowed_[kMaxAllowedCharacters + 1] = {};
    u8 filterOn_ = 0;
    u8 finished_ = 0;

    i32 entryIndex_ = -1;
    i32 cellKey_[kKeyGridCells] = {};
    i32 firstCommand_ = -1;
    i32 helpIndex_ = -1;
};

// The keyboard port of the window layer: opens tWndKeyboard on the GroupManager's screen.
// The initializer list installs it (InstallKeyboardPort).
void InstallWindowKeyboard();
