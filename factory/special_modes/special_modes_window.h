// tWndSpecialModes, window (1, 16): the last step of the factory test sequence, where the
// technician chooses how the unit starts next. Menu chooses a normal start, Zoom Out demo
// mode, Zoom In burn-in (each pressed); the unit then prepares its settings, blinks and
// powers off (start_mode_switch.h). Exit or Pages, released, goes on to the next step.
#pragma once

#include "factory/test_page/test_step_window.h"

inline constexpr tWindowIdentity kSpecialModesWindow{1, 16};

class tWndSpecialModes : public tTestStepWindow {
public:
    explicit tWndSpecialModes(tWindow& parent);

    // The three mode lines.
    void CreateControls() override;
    void OnOpen() override;

    void OnMenuKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;
};
