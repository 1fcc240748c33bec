// tWndDigitEntry: the window that edits a depth as a number (the edited-number rows of
// the settings menus, such as the shallow-water alarm's depth). It shows the value in the
// current depth unit (record 4's depth word) with one decimal, edited digit by digit
// through a number edit that is in edit mode from the start.
//
// Enter: a value above the maximum (the model's deepest range, in the same unit) shows
// "The value is too large." in an error box and the editing goes on once the box is
// closed; any other value goes back to the requester in feet and the window closes.
// Exit: the window closes and the requester hears nothing.
//
// While the error box is open the window is not drawn: the box covers all of it but a
// few pixels round its edges, where cut pieces of the edit and the frames would show.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "lib/settings/units.h"
#include "windows/window/window.h"

// The identity the window is registered under (the item record of the shallow depth).
inline constexpr tWindowIdentity kDigitEntryIdentity{1, 78};

// The value goes back through accept (feet, word) once accepted.
using tDigitEntryAccept = void (*)(f32 feet, u32 word);

struct tDigitEntryRequest {
    tString title;
    f32 feet = 0;
    // The largest value in feet; 0: the model's deepest range.
    f32 maxFeet = 0;
    tDigitEntryAccept accept = nullptr;
    u32 word = 0;
};

// The model's deepest range in feet (1000 when the model names none).
f32 DigitEntryModelMaxFeet();

class tNumberEdit;
class tLabel;

class tWndDigitEntry : public tWindow {
public:
    static constexpr u16 kWidth = 280;
    static constexpr u16 kHeight = 130;
    // The edit takes up to four integer digits and one decimal.
    static constexpr i32 kEditMaximum = 9999;
    static constexpr i32 kDecimals = 1;

    // Opened over `parent` (its owner lock, surface and factory), centred, registered with
    // the factory and handed to the GroupManager.
    tWndDigitEntry(tWindow& parent, const tDigitEntryRequest& request);

    void CreateControls() override;
    void OnOpen() override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;
    void OnPopupResult(u32 button) override;
    // Nothing while the error box is open.
    void Redraw() override;

    // The value shown (in the depth unit) and the largest value accepted in that unit, for
    // tests and drawing.
    f32 ShownValue() const;
    f32 ShownMaximum() const { return shownMaximum_; }
    tNumberEdit* Edit() const { return edit_; }

private:
    void Init();
    // The error box over this window.
    void ShowTooLarge();

    tDigitEntryRequest request_;
    i32 depthUnit_ = 0;
    f64 factor_ = 1.0;
    f32 shownMaximum_ = 0;
    tNumberEdit* edit_ = nullptr;
    u8 accepted_ = 0;
    u8 boxOpen_ = 0;
};

// The value a row shows: the depth in the unit of the settings with one decimal and the
// unit's short name ("6.0 ft").
tString DigitEntryValueText(f32 feet, const UnitsSettings& units, u32 language);

// Opens the window over `parent`; false when the heap had no room.
bool OpenDigitEntry(tWindow& parent, const tDigitEntryRequest& request);
