/*
 * Keeps the whole screen changing by redrawing itself on a pulse that it asks for again each time
 * one arrives. Opening starts the pulse, OnCommand draws and renews it, and destroying the window
 * stops it. Draw itself advances the state, so a redraw from another cause counts just like a
 * pulse. The state is one file-wide record, so a page opened later carries on where the last one
 * stopped unless ResetState has cleared it.
 */
#include "factory/burn_in/burn_in_window.h"

#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "kernel/random.h"
#include "lib/text/text_table.h"
#include "factory/service_screen.h"
#include "services/event_generator/event_generator_server.h"

namespace {

constexpr u32 kRedrawsPerChange = 10;
constexpr i32 kTextRightBound = 465;
constexpr i32 kTextBottomBound = 440;
constexpr i32 kTextFont = 16;

tBurnInState gState;

i32 SharedRandom() { return GlobalRandom().Next(); }

// The generator keeps the sign of its front word: taken unsigned, so the place stays on
// the screen.
i32 Below(i32 random, i32 bound) { return bound > 0 ? i32(u32(random) % u32(bound)) : 0; }

// Only a making with both position and size 0 is widened; a caller that gives either one keeps its
// own placement.
tWindowMaking FullScreenWhenUnplaced(const tWindowMaking& making) {
    tWindowMaking m = making;
    if (m.position == 0 && m.size == 0) m.size = kServiceFullScreenSize;
    return m;
}

} // namespace

void StepBurnInState(tBurnInState& state, i32 textWidth, i32 (*random)()) {
    // The counter is compared before it is incremented: ten calls take it from 0 to 10, and the
    // eleventh finds 10 and goes on.
    if (state.counter++ != kRedrawsPerChange) return;
    state.counter = 0;
    ++state.colourIndex;
    // A text 165 wide gets a left edge of 0 to 299; one of 465 or more leaves no room, and Below
    // gives 0.
    state.textX = Below(random(), kTextRightBound - textWidth);
    state.textY = Below(random(), kTextBottomBound);
}

u32 BurnInColourId(const tBurnInState& state) { return state.colourIndex % kColorIdCount; }

tWndBurnInTest::tWndBurnInTest(const tWindowMaking& making)
    : tWindow(making.identity, FullScreenWhenUnplaced(making).position, FullScreenWhenUnplaced(making).size, 0, 0,
              making.ownerLock, making.surface, making.factory, 0) {
    ListenTo(kEventRedrawPulse);
}

void tWndBurnInTest::OnOpen() { EventGenerator().StartRedrawPulse(kBurnInPulseMs); }

void tWndBurnInTest::OnCommand(u32 eventId, u32) {
    if (eventId != kEventRedrawPulse) return;
    // The broadcast's own request is deferred (200 ms): this one draws at the pulse.
    RedrawWindow();
    EventGenerator().StartRedrawPulse(kBurnInPulseMs);
}

void tWndBurnInTest::OnDestroy() { EventGenerator().StopRedrawPulse(); }

void tWndBurnInTest::Draw() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    const tString text = TextString(language, kTextBurnInMode);
    // The text must be measured in the font it is drawn in, since its width limits how far right
    // it may start.
    i32 font = kTextFont;
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    StepBurnInState(gState, size.width, &SharedRandom);

    s.SetClipRect(tRect{0, 0, kServiceScreenSide - 1, kServiceScreenSide - 1});
    s.SetSchemeColor(5, i32(BurnInColourId(gState)));
    s.FillRect(0, 0, kServiceScreenSide - 1, kServiceScreenSide - 1);
    s.SetSchemeColor(5, kColorListBack);
    s.SetFont(kTextFont);
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotTextHalo, kColorHighlightText);
    s.DrawText(gState.textX, gState.textY, kTextHalo, 0, text);
    s.SetSchemeColor(5, kColorWindowBack);
}

const tBurnInState& tWndBurnInTest::State() { return gState; }

void tWndBurnInTest::ResetState() { gState = {}; }

tWindow* MakeBurnInWindow(const tWindowMaking& making) { return new tWndBurnInTest(making); }
