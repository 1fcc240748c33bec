// tWndBurnInTest, window (0, 5): the page the unit shows in burn-in mode (and the default
// page "Burn-In"). It fills the whole screen with one colour of the scheme after another
// and moves the text "Burn-in Mode" to random places, redrawn on the EventGenerator's
// redraw pulse, to exercise the display for hours.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kBurnInWindow{0, 5};

// The period of the redraw pulse the page asks for.
inline constexpr u32 kBurnInPulseMs = 100;

// The picture's state, shared by every burn-in page (zero at start).
struct tBurnInState {
    u32 counter = 0;
    u32 colourIndex = 0;
    i32 textX = 0;
    i32 textY = 0;
};

// One redraw's step of the state: on every eleventh call the colour index moves on and
// the text goes to a new place; textWidth is the text's width, random the shared
// generator's next value (drawn only when the place changes). The text's left edge stays
// below 465 - textWidth and its top below 440.
void StepBurnInState(tBurnInState& state, i32 textWidth, i32 (*random)());
// The scheme colour the background takes: the colour index through every colour id.
u32 BurnInColourId(const tBurnInState& state);

class tWndBurnInTest : public tWindow {
public:
    explicit tWndBurnInTest(const tWindowMaking& making);

    // Starts the redraw pulse.
    void OnOpen() override;
    // The pulse: a redraw, and the next pulse.
    void OnCommand(u32 eventId, u32 word) override;
    void OnDestroy() override;
    void Draw() override;

    static const tBurnInState& State();
    // Back to the state at start (the initializer list, so that a unit booted again
    // starts afresh).
    static void ResetState();
};

tWindow* MakeBurnInWindow(const tWindowMaking& making);
