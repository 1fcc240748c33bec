// tWndLanguage, window (1, 10): "Select Language", the list of the unit's 28 languages,
// each under its name in the current language. The list opens in edit mode on the
// language in use: Up and Down move the row, ENTER ends the edit keeping it, Exit closes
// with the row then selected. Any close stores the chosen language when it differs from
// the one read on opening, then opens the start-up wizard while the initial setup is not
// complete. The window menu's "Cancel and exit" puts the opening row back first.
#pragma once

#include "kernel/types.h"
#include "lib/text/text_language.h"
#include "systemui/startup_wizard/startup_wizard.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kLanguageWindow{1, 10};

// The language of each list row, top to bottom.
inline constexpr u8 kLanguageListOrder[kLanguageCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                          10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                          20, 21, 22, 23, 24, 25, 26, 27};

// The row of a language (row 0 for a language not listed, 29 "never chosen" included).
u32 LanguageListRowOf(u32 language);

class tWndLanguage : public tWindow {
public:
    static constexpr u16 kWidth = 273;
    static constexpr u16 kHeight = 281;
    static constexpr u16 kSpacing = 10;
    static constexpr u16 kTitleRow = 30;
    static constexpr i32 kList = 0;

    explicit tWndLanguage(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;
    void OpenContextMenu() override;
    // The window menu's one row: "Cancel and exit".
    void OnDialogResult(u32 item, u32 code) override;
    void OnExitKey(u8 pressed) override;
    // MENU opens the window menu even while the list is in edit mode, keeping its row.
    void OnMenuKey(u8 pressed) override;
    void Close() override;
    // Title, help line and names made again in the new language.
    void OnLanguageChanged() override;

    // The language read on opening (29 when none was ever chosen).
    u32 OpeningLanguage() const { return opening_; }
    // The language of the selected row.
    u32 SelectedLanguage() const;

private:
    void ShowTexts();

    u32 opening_ = kNoLanguage;
};

tWindow* MakeLanguageWindow(const tWindowMaking& making);
