// tWndKeyTest, window (1, 12): the factory test page's key step over the whole screen. An
// indicator for each key of the unit (but Waypoint and Exit), placed as the keys stand on
// the skin, lights while its key is held. While it is open the GroupManager knows that the
// key test runs (POWER's press and release come here too). Exit or Pages ends the step,
// but not while the keys are echoed on the serial port.
#pragma once

#include "kernel/types.h"
#include "factory/key_test/key_indicators.h"
#include "windows/window/window.h"

inline constexpr tWindowIdentity kKeyTestWindow{1, 12};

class tWndKeyTest : public tWindow {
public:
    // The page's step (its parent).
    explicit tWndKeyTest(tWindow& page);
    ~tWndKeyTest() override;

    void CreateControls() override;
    // The GroupManager's key-test flag set; no focus; "MODE" on models that say so.
    void OnOpen() override;
    // Refused while the keys are echoed; otherwise the key-test flag is cleared first.
    void Close() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;
    void OnWaypointKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnPowerKey(u8 pressed) override;

    // The control of an indicator (null for Waypoint and Exit).
    tControl* Indicator(i32 indicator) const;
    bool Lit(i32 indicator) const;

private:
    void ShowKey(i32 indicator, u8 pressed);
    void Leave(u8 pressed);

    tControl* indicators_[kIndicatorSlots] = {};
};
