// tWndPopupBox: the unit's message box (a question or an error), modal over the window
// that opens it. It shows an icon, a text wrapped to the box, up to four buttons side by
// side and, when the buttons have help texts, the focused button's help below them.
//
// The box is opened from its owner (the window base's constructor for a window opened
// from another: it registers and the GroupManager shows it on top, where it takes every
// key until it closes). Left and Right move between the buttons; Enter on a button hands
// its id (1-4) to the owner's OnPopupResult, Exit hands 0; either closes the box. The
// owner hears the result under its owner lock.
//
// Opening one from a window's key operation:
//
//     tPopupBoxTexts texts;
//     texts.labels[0] = tString("Yes");
//     texts.labels[1] = tString("No");
//     tWndPopupBox::Open(*this, tString("Question"), tString("Delete it?"), kPopupQuestionIcon,
//                        texts, 2);  // "No" focused; the answer comes to OnPopupResult
#pragma once

#include "lib/text/string.h"
#include "windows/window/window.h"

// Icons of group 0: the error box (one "OK" button) and the question box (two buttons).
inline constexpr u32 kPopupErrorIcon = 71;
inline constexpr u32 kPopupQuestionIcon = 72;
inline constexpr i32 kPopupIconSize = 31;

// The identity every pop-up box has (closing takes the topmost of it).
inline constexpr tWindowIdentity kPopupBoxIdentity{1, 2};
inline constexpr u32 kPopupMaxButtons = 4;

// The labels and help texts of buttons 1-4 (empty: none).
struct tPopupBoxTexts {
    tString labels[kPopupMaxButtons];
    tString help[kPopupMaxButtons];
};

// Which buttons a box shows: ids (1-4) in order, and their labels. An error box (icon 71)
// has button 1 only; a question box (icon 72) with neither label 1 nor 2 gets "Yes" and
// "No"; otherwise a button with an empty label is left out, and an empty first label
// becomes "OK" (so a box always has a button).
struct tPopupButtons {
    u32 count = 0;
    u32 ids[kPopupMaxButtons] = {};
    tString labels[kPopupMaxButtons];
};
tPopupButtons ChoosePopupButtons(u32 imageId, const tString (&labels)[kPopupMaxButtons], u32 language);

class tWndPopupBox : public tWindow {
public:
    // owner: the window that hears the result (held until the box goes); imageId 71 or 72
    // (another id: no icon); value, flag, value2 and value3 are kept for the owner's use
    // and change nothing here; focusedButton: the id (1-4) focused first (the first
    // button when that one is not shown).
    tWndPopupBox(tWindow& owner, const tString& title, const tString& text, u32 imageId, u32 value, u8 flag,
                 u32 focusedButton, const tString& label1, const tString& label2, const tString& label3,
                 const tString& label4, u32 value2, u32 value3, const tString& help1, const tString& help2,
                 const tString& help3, const tString& help4);

    // Makes and opens a box owned by `owner`; false when there was no room or no
    // GroupManager to show it (the owner then hears nothing).
    static bool Open(tWindow& owner, const tString& title, const tString& text, u32 imageId,
                     const tPopupBoxTexts& texts, u32 focusedButton = 1);

    // The hidden key sequences: group-0 windows hand every key press here (the window
    // base does, before the key operation). Wrong keys restart a sequence; a completed
    // one opens its window from `window`. True when a sequence completed and opened.
    static bool MatchKeySequence(tWindow& window, u32 key);
    // Both sequences back to their start.
    static void ResetKeySequences();

    // The buttons shown, in order (ids 1-4); the id of the focused one (0 none).
    const tPopupButtons& Buttons() const { return buttons_; }
    u32 FocusedButtonId() const;
    const tString& Text() const { return text_; }
    u32 ImageId() const { return imageId_; }
    u32 Value() const { return value_; }
    u8 Flag() const { return flag_; }
    u32 Value2() const { return value2_; }
    u32 Value3() const { return value3_; }

    void CreateControls() override;
    void Draw() override;
    void OnButtonPressed(i32 index) override;
    void OnExitKey(u8 pressed) override;
    void OnFocusChanged() override;
    // The box takes every key while it is open: other keys are refused with a flutter.
    void OnMenuKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnWaypointKey(u8 pressed) override;

private:
    // Closes first (so that a box the owner opens in answer stays), then the owner hears.
    void Answer(u32 button);
    void ShowHelp();

    tString text_;
    tString wrapped_;
    u32 imageId_ = 0;
    u32 value_ = 0;
    u8 flag_ = 0;
    u32 focusedButton_ = 1;
    u32 value2_ = 0;
    u32 value3_ = 0;
    tPopupButtons buttons_;
    tString help_[kPopupMaxButtons];
    // Control indices: buttons first, then the help text when any button has help.
    i32 helpIndex_ = -1;
    u8 answered_ = 0;
};
