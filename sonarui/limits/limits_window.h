// tWndSonarLimits: the "Custom Range" dialog (window 1, 1000). The user types the upper
// limit (the chart's shallow edge) and the lower limit (its deep edge) in whole depth
// units, below the surface. "OK" checks them (limits_rules.h); an accepted pair becomes
// the preset's fixed range (record 7), and the automatic range goes off unless the new
// range starts at the transducer and the present depth sits well in it. A refused pair
// shows an error box: "Change" goes back to editing the lower limit, "Cancel" closes
// the dialog.
//
// Controls by index: 0 "OK", 1 "Cancel", 2 the help of the focused control, 3 "Lower",
// 4 "Upper". The help follows every key. MENU offers "OK" and "Cancel" as a menu too.
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"
#include "sonarui/limits/limits_rules.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tNumberEdit;
class tHelpText;

inline constexpr tWindowIdentity kSonarLimitsIdentity{1, 1000};

class tWndSonarLimits : public tWindow {
public:
    static constexpr i16 kLeft = 75;
    static constexpr i16 kTop = 120;
    static constexpr u16 kWidth = 330;
    static constexpr u16 kHeight = 240;

    enum : i32 { kOk = 0, kCancel = 1, kHelp = 2, kLower = 3, kUpper = 4 };

    explicit tWndSonarLimits(const tWindowMaking& making);
    ~tWndSonarLimits() override;

    // A menu's answer: non-zero applies, zero closes.
    void OnDialogResult(u32 item, u32 code) override;
    // The error box: 1 "Change" edits the lower limit again, anything else closes.
    void OnPopupResult(u32 button) override;
    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnButtonPressed(i32 index) override;
    // The window menu: "OK" and "Cancel" (limits_menu.h).
    void OpenContextMenu() override;
    void CreateControls() override;
    void OnOpen() override;
    // Title, buttons, captions and the help line made again in the new language.
    void OnLanguageChanged() override;

    // For tests: the unit in force, the edits' values, the help shown, the error box open.
    const tLimitsUnit& Unit() const { return unit_; }
    i32 LowerValue() const;
    i32 UpperValue() const;
    tNumberEdit* Edit(i32 index) const;
    tString HelpShown() const;
    bool ErrorOpen() const { return errorOpen_ != 0; }

private:
    // Checks the edits; writes and closes, or opens the error box.
    void Apply();
    void ShowError(const tLimitsCheck& refused);
    void RefreshHelp();
    void ShowTexts();

    u32 preset_ = 0;
    tSonarRecord7 record7_;
    tLimitsUnit unit_;
    tNumberEdit* lower_ = nullptr;
    tNumberEdit* upper_ = nullptr;
    tHelpText* help_ = nullptr;
    u8 errorOpen_ = 0;
};

tWindow* MakeSonarLimitsWindow(const tWindowMaking& making);
