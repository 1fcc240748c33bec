// tWndDisplayTest, window (1, 13): the factory's display test over the whole screen. It
// shows numbered test patterns (fills, boxes, text in the box styles, still and moving
// stripes, crosses), stepped with Up, Down and Menu, and trims the LCD contrast value with
// Left and Right ("Contrast Pot" read-out and slider). Enter inverts the display.
//
// Made by the window factory it shows pattern 3 and Exit only closes it; opened as the
// first step of the factory test page it also opens the page's next step. Closing it puts
// the display back as it found it: the inversion, the LCD contrast and the contrast of the
// display options.
//
// Where the files are: display_test_window.cpp (construction, keys, trim),
// display_patterns.cpp (the drawing by pattern); the arithmetic in stripe_image and
// contrast_trim.
#pragma once

#include "kernel/types.h"
#include "factory/display_test/contrast_trim.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kDisplayTestWindow{1, 13};

inline constexpr i32 kFirstDisplayPattern = 1;
inline constexpr i32 kLastDisplayPattern = 13;
inline constexpr i32 kStartDisplayPattern = 3;
// The redraw pulse's period, which moves pattern 5's stripes.
inline constexpr u32 kDisplayTestPulseMs = 100;

class tWndDisplayTest : public tWindow {
public:
    // The factory's window: pattern 3, not advancing.
    explicit tWndDisplayTest(const tWindowMaking& making);
    // A step of the factory test page (its parent).
    tWndDisplayTest(tWindow& page, i32 pattern, u8 advance);
    ~tWndDisplayTest() override;

    void CreateControls() override;
    // Key repeat for Left and Right, the LCD contrast, the slider and the sonar quiet.
    void OnOpen() override;
    void SetupKeyRepeat() override;
    // Starts the redraw pulse.
    void OnActivated() override;
    // The redraw pulse: the animation moves on and the pulse is armed again.
    void OnCommand(u32 eventId, u32 word) override;
    // Result 1 starts the unit in demo mode, as the special modes do.
    void OnPopupResult(u32 button) override;
    // Puts the display back as the opening found it, then closes.
    void Close() override;

    // The pattern draws over the whole screen: no frame.
    void DrawFrame() override {}
    void Draw() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;

    i32 Pattern() const { return pattern_; }
    bool Advances() const { return advance_ != 0; }
    u16 AnimationCounter() const { return animationCounter_; }

    // The trim state all display-test windows share (tests).
    static const tContrastTrim& SharedTrim();

private:
    void Init();
    void ShowPattern(i32 pattern);
    void Trim(i16 direction);
    void DrawCross();
    void DrawContrastPot(u32 flags);
    void DrawStripes(i32 offset);
    void RememberDisplay();
    void RestoreDisplay();

    i32 pattern_ = kStartDisplayPattern;
    u8 advance_ = 0;
    u16 animationCounter_ = 0;
    // Down and Menu act on a release whose press this window saw.
    u8 downPressed_ = 0;
    u8 menuPressed_ = 0;
    // The display as the opening found it, owed back until the window closes.
    u8 displayOwed_ = 0;
    u8 invertBefore_ = 0;
    i16 lcdContrastBefore_ = 0;
    u16 optionsContrastBefore_ = 0;
};

tWindow* MakeDisplayTest(const tWindowMaking& making);
