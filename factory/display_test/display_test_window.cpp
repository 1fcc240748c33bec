/*
 * Steps through full-screen test pictures and trims the LCD test value, then gives back the
 * display's inversion and contrast. Opening remembers those settings before it changes them, and
 * Close restores them. The keys change pattern_ or the test value and ask for a redraw; the
 * drawing reads pattern_ and, for the moving stripes, animationCounter_. That counter runs on a
 * pulse that is started on activation, asked for again at each arrival and stopped by the exit
 * key.
 */
#include "factory/display_test/display_test_window.h"

#include "controls/slider/slider.h"
#include "graphics/interface/interface_graphics.h"
#include "host/display/screen_buffer.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "factory/service_screen.h"
#include "factory/special_modes/start_mode_switch.h"
#include "factory/test_page/test_page.h"
#include "factory/test_page/test_step_window.h"
#include "factory/test_page/test_steps.h"
#include "services/event_generator/event_generator_server.h"
#include "sonar/records/interface_sonar.h"
#include "windows/window/window_requests.h"

namespace {

constexpr u32 kKeyRepeatMs = 200;
constexpr i32 kMovingStripesPattern = 5;
// The pop-up button that starts the unit in demo mode.
constexpr u32 kStartDemoButton = 1;
constexpr u16 kLcdContrastForTest = 10;
constexpr u16 kTrimmedDisplayContrast = 10;

// The slider with its caption inside pattern 3's "Contrast Pot" box.
constexpr i16 kSliderLeft = 250;
// With the window at 0, 0 the slider covers 250..469 by 58..89, inside the box's 240..479 by
// 0..115. This top is also the lower limit for the read-out drawn above the slider.
constexpr i16 kSliderTop = 58;
constexpr u16 kSliderWidth = 220;
constexpr u16 kSliderHeight = 32;
constexpr u16 kSliderTrackWidth = 130;
constexpr u16 kSliderStep = 1;

// The sonar held quiet while the screen is tested: no transmission, the down-looking
// frequency on models that have it.
constexpr u32 kDownLookingFrequency = 3;

// Shared by every display-test window, as the trim continues from one to the next.
tContrastTrim gTrim;

// The value is signed but is written as a u16: -3 goes out as 65533, and this cast turns that back
// into -3.
i16 LcdTestValue() { return i16(GetLcdTestValue()); }

// CreateControls adds just this one control, so index 0 must stay the slider; without a stream
// there is none, hence the callers' null tests.
tSlider* ContrastSlider(const tWindow& w) { return static_cast<tSlider*>(w.Control(0)); }

void ShowSliderValue(tSlider& slider, i16 value) {
    slider.SetValue(value);
    slider.text = tString(i32(slider.GetValue()), false);
}

} // namespace

tWndDisplayTest::tWndDisplayTest(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {
    Init();
}

// The form used as a step of the test page: the page becomes the parent, and advance decides
// whether the exit key moves that page on.
tWndDisplayTest::tWndDisplayTest(tWindow& page, i32 pattern, u8 advance)
    : tWindow(page, kDisplayTestWindow, 0, kServiceFullScreenSize, 0, 1), pattern_(pattern),
      advance_(advance) {
    Init();
}

tWndDisplayTest::~tWndDisplayTest() = default;

void tWndDisplayTest::Init() { ListenTo(kEventRedrawPulse); }

const tContrastTrim& tWndDisplayTest::SharedTrim() { return gTrim; }

void tWndDisplayTest::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tSlider* slider = new tSlider({i16(x + kSliderLeft), i16(y + kSliderTop)}, {kSliderWidth, kSliderHeight}, *stream,
                                  TextString(language, kTextDisplayTestContrast), kSliderTrackWidth);
    if (!slider) return;
    // The window's own keys move it: it never enters edit mode, so its caption keeps the
    // plain colour on the face drawn behind it.
    slider->enterTogglesEdit = 0;
    AddControl(slider);
}

void tWndDisplayTest::OnOpen() {
    // This must come before SetLcdContrast, or the test's contrast of 10 would be remembered as
    // the one to restore.
    RememberDisplay();
    SetupKeyRepeat();
    SetLcdContrast(kLcdContrastForTest);
    if (tSlider* slider = ContrastSlider(*this)) {
        slider->SetRange(-kContrastTrimLimit, kContrastTrimLimit);
        slider->SetStep(kSliderStep);
        ShowSliderValue(*slider, LcdTestValue());
    }
    const u32 frequency = HasProductDownLookingSonar() ? kDownLookingFrequency : 0;
    tInterfaceSonar().SetPingParameters(WindowPingParameters(0, 0, frequency, 0, 0, 12, 0, 0, 20, 100));
}

void tWndDisplayTest::RememberDisplay() {
    tInterfaceGraphics graphics;
    graphics.GetInvert(&invertBefore_);
    tDisplayOptions options;
    graphics.GetDisplayOptions(&options);
    optionsContrastBefore_ = options.words[tDisplayOptions::kContrast];
    lcdContrastBefore_ = GetLcdSettings().contrast;
    displayOwed_ = 1;
}

void tWndDisplayTest::RestoreDisplay() {
    // One opening is paid back once: a second Close finds the flag cleared and leaves the display
    // alone.
    if (!displayOwed_) return;
    displayOwed_ = 0;
    tInterfaceGraphics graphics;
    graphics.SetInvert(&invertBefore_);
    // The trim wrote its own contrast into the display options: the one before comes back.
    tDisplayOptions options;
    // The options are read afresh, so that those other than the contrast keep what they hold now.
    graphics.GetDisplayOptions(&options);
    if (options.words[tDisplayOptions::kContrast] != optionsContrastBefore_) {
        options.words[tDisplayOptions::kContrast] = optionsContrastBefore_;
        const u32 apply = 1;
        graphics.SetDisplayOptions(&options, &apply);
    }
    // The opening set the LCD's contrast past the options.
    SetLcdContrast(u16(lcdContrastBefore_));
}

void tWndDisplayTest::Close() {
    RestoreDisplay();
    tWindow::Close();
}

void tWndDisplayTest::SetupKeyRepeat() {
    tWindowRequests* r = WindowRequests();
    if (!r) return;
    r->SetKeyRepeat(Identity(), kWindowKeyLeft, 1, kKeyRepeatMs);
    r->SetKeyRepeat(Identity(), kWindowKeyRight, 1, kKeyRepeatMs);
}

void tWndDisplayTest::OnActivated() {
    EventGenerator().StartRedrawPulse(kDisplayTestPulseMs);
    tWindow::OnActivated();
}

void tWndDisplayTest::OnCommand(u32 eventId, u32) {
    if (eventId != kEventRedrawPulse) return;
    // The count goes on in every pattern, but only the moving stripes use it, as their offset.
    ++animationCounter_;
    EventGenerator().StartRedrawPulse(kDisplayTestPulseMs);
    // The broadcast's own redraw request is deferred (200 ms): the moving stripes would
    // skip a row.
    if (pattern_ == kMovingStripesPattern) RedrawWindow();
}

void tWndDisplayTest::OnPopupResult(u32 button) {
    if (button == kStartDemoButton) SwitchStartModeAndPowerOff(kNextStartDemo);
}

void tWndDisplayTest::ShowPattern(i32 pattern) {
    pattern_ = pattern;
    RequestRedrawAll();
}

void tWndDisplayTest::OnUpKey(u8 pressed) {
    if (pressed) return;
    ShowPattern(pattern_ <= kFirstDisplayPattern ? kLastDisplayPattern : pattern_ - 1);
}

void tWndDisplayTest::OnDownKey(u8 pressed) {
    if (pressed) {
        downPressed_ = 1;
        return;
    }
    // A release counts only if its press came to this window too, so the tail of a key pressed
    // elsewhere does not change the pattern.
    if (!downPressed_) return;
    downPressed_ = 0;
    ShowPattern(pattern_ >= kLastDisplayPattern ? kFirstDisplayPattern : pattern_ + 1);
}

void tWndDisplayTest::OnMenuKey(u8 pressed) {
    if (pressed) {
        menuPressed_ = 1;
        return;
    }
    if (!menuPressed_) return;
    menuPressed_ = 0;
    ShowPattern(kFirstDisplayPattern);
}

void tWndDisplayTest::OnLeftKey(u8 pressed) {
    if (pressed) {
        Trim(kTrimDown);
    } else {
        // A step of 0 makes the next press start at 3. The last direction is kept, which does no
        // harm, as a reversal starts at 3 as well.
        gTrim.step = 0;
    }
}

void tWndDisplayTest::OnRightKey(u8 pressed) {
    if (pressed) {
        Trim(kTrimUp);
    } else {
        gTrim.step = 0;
    }
}

void tWndDisplayTest::Trim(i16 direction) {
    // The trim starts from the LCD's own value; the slider only shows the result.
    const i16 value = TrimContrast(gTrim, LcdTestValue(), direction);
    SetLcdTestValue(u16(value));
    tInterfaceGraphics graphics;
    tDisplayOptions options;
    graphics.GetDisplayOptions(&options);
    // Each trim also puts the contrast option at 10, which is why RestoreDisplay compares it with
    // the remembered one.
    options.words[tDisplayOptions::kContrast] = kTrimmedDisplayContrast;
    const u32 apply = 1;
    graphics.SetDisplayOptions(&options, &apply);
    if (tSlider* slider = ContrastSlider(*this)) ShowSliderValue(*slider, value);
    RequestRedrawAll();
}

void tWndDisplayTest::OnEnterKey(u8 pressed) {
    if (!pressed) tInterfaceGraphics().ToggleInvert();
}

void tWndDisplayTest::OnExitKey(u8 pressed) {
    if (pressed) return;
    // The parent is reached through this window, so the page is moved on before Close.
    if (advance_) NextTestOf(Parent());
    EventGenerator().StopRedrawPulse();
    Close();
}

void tWndDisplayTest::OnPagesKey(u8 pressed) { OnExitKey(pressed); }

tWindow* MakeDisplayTest(const tWindowMaking& making) { return new tWndDisplayTest(making); }

bool OpenDisplayTestStep(tWndTestPage& page) {
    // Advance is 1 here, so the exit key goes on to the page's next test.
    return OpenStepWindow<tWndDisplayTest>(page, kStartDisplayPattern, u8(1));
}
