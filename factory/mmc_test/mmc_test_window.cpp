/*
 * Shows two greyed card lines and, on request, a polling line drawn directly on the stream. Zoom
 * In flips pollingShown_, which decides both whether Draw writes that line and whether an arrow
 * key may change request_. The handlers act on release and then redraw, except that leaving asks
 * the parent for its next test and closes. OpenMmcTest creates the window and deletes it again if
 * it did not get a handle slot.
 */
#include "factory/mmc_test/mmc_test_window.h"

#include "controls/labels/label.h"
#include "kernel/resource_object.h"
#include "lib/text/text_table.h"
#include "factory/service_screen.h"
#include "factory/test_page/test_page.h"
#include "windows/window/window_layer.h"

namespace {

constexpr i32 kWindowFont = 15;
// The polling line's font: the smallest bold font the unit has.
constexpr i32 kPollingFont = 14;
constexpr i32 kRestFont = 14;
constexpr i32 kPollingLeft = 5;
constexpr i32 kPollingTop = 27;
// The card lines below the polling line.
constexpr i16 kCardLeft = 10;
constexpr i16 kFirstCardTop = 60;
constexpr u16 kCardWidth = 460;
constexpr i16 kCardPitch = 30;

} // namespace

// Any other key gives the default record, (0, 0).
tMmcRequest MmcRequestOfKey(u32 key) {
    switch (key) {
    case kWindowKeyUp: return {3, 0};
    case kWindowKeyDown: return {3, 1};
    case kWindowKeyLeft: return {0, 3};
    case kWindowKeyRight: return {1, 3};
    default: return {};
    }
}

tWndMMCTest::tWndMMCTest(tWindow& parent)
    : tWindow(parent, kMmcTestWindow, 0, kServiceFullScreenSize, 0, 1) {}

void tWndMMCTest::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tTextId cards[] = {kTextMmcCardA, kTextMmcCardB};
    for (i32 i = 0; i < 2; ++i) {
        // The tops lie 60 and 90 pixels below the window's top: 60 + 0 * 30 and 60 + 1 * 30.
        const tPoint16 at{i16(x + kCardLeft), i16(y + kFirstCardTop + i * kCardPitch)};
        tLabel* line = new tLabel(at, {kCardWidth, LayoutMetrics().controlRowHeight}, *stream);
        // Stopping here leaves fewer lines; OnOpen copes because it loops over ControlCount rather
        // than a fixed two.
        if (!line || AddControl(line) < 0) return;
        line->SetText(TextString(language, cards[i]), 0);
    }
}

void tWndMMCTest::OnOpen() {
    SetFocusedControl(-1);
    // Shown greyed: the cards are not driven from here.
    for (i32 i = 0; i < ControlCount(); ++i) Control(i)->active = 0;
    title = TextString(language, kTextMmcTestTitle);
}

void tWndMMCTest::Draw() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    const tRect window{x, y, Right(), Bottom()};
    s.SetFont(kWindowFont);
    s.SetClipRect(window);
    if (pollingShown_) {
        s.SetFont(kPollingFont);
        tString text = TextString(language, kTextMmcPolling);
        // State 0 selects the True text, any other value the False text.
        text += TextString(language, pollingState_ == 0 ? kTextMmcTrue : kTextMmcFalse);
        s.DrawText(x + kPollingLeft, y + kPollingTop, 0, 0, text);
    }
    // Done whether or not the polling line was drawn, so the stream is left with the same font and
    // clip in both cases.
    s.SetFont(kRestFont);
    s.SetClipRect(window);
}

void tWndMMCTest::Arrow(u8 pressed, u32 key) {
    if (pressed) return;
    // While the polling line is hidden the last request is kept, though the window is still
    // redrawn.
    if (pollingShown_) request_ = MmcRequestOfKey(key);
    RedrawWindow();
}

void tWndMMCTest::OnUpKey(u8 pressed) { Arrow(pressed, kWindowKeyUp); }
void tWndMMCTest::OnDownKey(u8 pressed) { Arrow(pressed, kWindowKeyDown); }
void tWndMMCTest::OnLeftKey(u8 pressed) { Arrow(pressed, kWindowKeyLeft); }
void tWndMMCTest::OnRightKey(u8 pressed) { Arrow(pressed, kWindowKeyRight); }

void tWndMMCTest::OnMenuKey(u8 pressed) {
    if (!pressed) RedrawWindow();
}

void tWndMMCTest::OnZoomInKey(u8 pressed) {
    if (pressed) return;
    pollingShown_ = pollingShown_ ? 0 : 1;
    RedrawWindow();
}

void tWndMMCTest::OnExitKey(u8 pressed) {
    if (pressed) return;
    // The parent is asked for its next test before this window closes, while Parent() is still
    // certain to be usable.
    NextTestOf(Parent());
    Close();
}

bool OpenMmcTest(tWindow& parent) {
    tWndMMCTest* window = new tWndMMCTest(parent);
    if (!window) return false;
    // Registered, the GroupManager holds it from here; else nothing does.
    if (window->HandleId().slot >= 0) return true;
    // A negative slot means registration failed, so the window still belongs to this function and
    // must be deleted here.
    DeleteResourceObject(window);
    return false;
}
