// tWndBacklightTest, window (1, 14): the factory test page's backlight and sound step over
// the whole screen. One "Audio" slider sets the sound level in steps of 102 with Left and
// Right while the technician listens, each level saved at once; Enter inverts the display.
// Leaving it puts the display back (not inverted, brightness 10) and opens the next step.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"

inline constexpr tWindowIdentity kBacklightTestWindow{1, 14};

class tWndBacklightTest : public tWindow {
public:
    // The page's step (its parent).
    explicit tWndBacklightTest(tWindow& page);
    ~tWndBacklightTest() override;

    void CreateControls() override;
    // The level from the sound options, which are switched on.
    void OnOpen() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;
    void OnInputResult(i32) override {}

    i16 Level() const { return level_; }

private:
    void Step(u8 pressed, i32 direction);

    i16 level_ = 0;
};
