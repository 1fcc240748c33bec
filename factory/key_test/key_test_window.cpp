/*
 * Shows which keys are held by giving focus to one button per key. CreateControls builds the
 * buttons from the indicator table and files them in indicators_ by slot; the key handlers hand
 * their slot and press state to ShowKey, which sets that button's focus and asks for a redraw.
 * Pages and Exit also go through Leave, which on release moves the parent page on and closes this
 * window. The GroupManager's key-test flag is set at opening and cleared in Close.
 */
#include "factory/key_test/key_test_window.h"

#include "controls/buttons/button.h"
#include "host/identity/model.h"
#include "factory/service_screen.h"
#include "factory/test_page/test_page.h"
#include "factory/test_page/test_step_window.h"
#include "factory/test_page/test_steps.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"
#include "windows/window/window_layer.h"

namespace {

constexpr i32 kIndicatorMargin = 10;

bool KeysEchoed() { return KeyServer().KeyEcho(); }

} // namespace

tWndKeyTest::tWndKeyTest(tWindow& page) : tWindow(page, kKeyTestWindow, 0, kServiceFullScreenSize, 0, 1) {}

tWndKeyTest::~tWndKeyTest() = default;

void tWndKeyTest::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tRect area{x + kIndicatorMargin, y + kIndicatorMargin, Right() - kIndicatorMargin,
                     Bottom() - kIndicatorMargin};
    for (const tKeyIndicatorRow& row : kKeyIndicatorRows) {
        const tRect r = KeyIndicatorRect(row.skinKey, area);
        // The rectangle's edges are inclusive, hence the added 1: left 10 and right 59 make a
        // width of 50.
        tButton* button = new tButton({i16(r.left), i16(r.top)},
                                      {u16(r.right - r.left + 1), u16(r.bottom - r.top + 1)}, *stream);
        if (!button) return;
        button->SetFont(LayoutMetrics().dialogFont);
        button->SetText(TextString(language, row.label), 0);
        if (AddControl(button) < 0) return;
        // Stored once the window has taken the button. If the loop stops early, the remaining
        // slots stay null, which Indicator's callers allow for.
        indicators_[row.indicator] = button;
    }
}

void tWndKeyTest::OnOpen() {
    GroupManager().SetKeyTestFlag(1);
    // Focus is what lights an indicator, so none may hold it at opening.
    SetFocusedControl(-1);
    if (GetProductModeKeyByte() == 0 && indicators_[kIndicatorPages])
        indicators_[kIndicatorPages]->SetText(TextString(language, kTextKeyTestMode), 0);
}

void tWndKeyTest::Close() {
    // Returning here leaves both the window open and the key-test flag set.
    if (KeysEchoed()) return;
    GroupManager().SetKeyTestFlag(0);
    tWindow::Close();
}

tControl* tWndKeyTest::Indicator(i32 indicator) const {
    return indicator >= 0 && indicator < kIndicatorSlots ? indicators_[indicator] : nullptr;
}

bool tWndKeyTest::Lit(i32 indicator) const {
    const auto* button = static_cast<const tButton*>(Indicator(indicator));
    return button && button->focused;
}

void tWndKeyTest::ShowKey(i32 indicator, u8 pressed) {
    if (auto* button = static_cast<tButton*>(Indicator(indicator))) button->SetFocus(pressed);
    RequestRedrawAll();
}

void tWndKeyTest::Leave(u8 pressed) {
    // The echo is checked here as well as in Close: otherwise the parent would be asked for the
    // next test while this window refused to close.
    if (pressed || KeysEchoed()) return;
    NextTestOf(Parent());
    Close();
}

void tWndKeyTest::OnUpKey(u8 pressed) { ShowKey(kIndicatorUp, pressed); }
void tWndKeyTest::OnDownKey(u8 pressed) { ShowKey(kIndicatorDown, pressed); }
void tWndKeyTest::OnLeftKey(u8 pressed) { ShowKey(kIndicatorLeft, pressed); }
void tWndKeyTest::OnRightKey(u8 pressed) { ShowKey(kIndicatorRight, pressed); }
void tWndKeyTest::OnZoomOutKey(u8 pressed) { ShowKey(kIndicatorZoomOut, pressed); }
void tWndKeyTest::OnZoomInKey(u8 pressed) { ShowKey(kIndicatorZoomIn, pressed); }
void tWndKeyTest::OnMenuKey(u8 pressed) { ShowKey(kIndicatorMenu, pressed); }
void tWndKeyTest::OnWaypointKey(u8 pressed) { ShowKey(kIndicatorWaypoint, pressed); }
void tWndKeyTest::OnEnterKey(u8 pressed) { ShowKey(kIndicatorEnter, pressed); }
void tWndKeyTest::OnPowerKey(u8 pressed) { ShowKey(kIndicatorPower, pressed); }

void tWndKeyTest::OnPagesKey(u8 pressed) {
    // The indicator is updated first, because Leave may close the window.
    ShowKey(kIndicatorPages, pressed);
    Leave(pressed);
}

// Exit has no indicator and asks for no redraw.
void tWndKeyTest::OnExitKey(u8 pressed) { Leave(pressed); }

bool OpenKeyTestStep(tWndTestPage& page) { return OpenStepWindow<tWndKeyTest>(page); }
