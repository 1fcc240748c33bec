/*
 * Sets the sound level and flips the display's inversion on one full-screen page, then hands over
 * to the next test step. Opening reads the current options into level_ and switches the sound on;
 * each sideways key press then works out a new level, stores the options and updates the slider.
 * Steps are counted from level_, and the slider only shows it. Leaving resets the display but does
 * not touch the sound options, so the last level stays in force.
 */
#include "factory/backlight_test/backlight_test_window.h"

#include "controls/slider/slider.h"
#include "graphics/interface/interface_graphics.h"
#include "host/display/screen_buffer.h"
#include "lib/text/text_table.h"
#include "factory/backlight_test/sound_level_steps.h"
#include "factory/service_screen.h"
#include "factory/test_page/test_page.h"
#include "factory/test_page/test_step_window.h"
#include "factory/test_page/test_steps.h"
#include "factory/tests_package/tests_package.h"
#include "services/audio/audio_package.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/window/window_layer.h"

#include <algorithm>

namespace {

constexpr u16 kTestBrightness = 10;

// Control 0 is the slider because CreateControls adds nothing else; a control added before it
// would break this cast. The callers test for null, as there is no slider when there was no
// stream.
tSlider* AudioSlider(const tWindow& w) { return static_cast<tSlider*>(w.Control(0)); }

// The options the test plays with: sound and key beeps on, the first alarm style.
tSoundOptions TestSoundOptions(u16 level) {
    tSoundOptions options;
    // The present options are read first, so that fields not set below keep their values.
    tPackageAudio::GetSoundOptions(&options);
    options.soundOn = 1;
    options.keyBeep = 1;
    options.alarmStyle = 0;
    options.level = level;
    return options;
}

// Written and saved at once, so that the level survives a restart.
void StoreSoundOptions(const tSoundOptions& options) {
    tPackageAudio::SetSoundOptions(options);
    u32 record = kSoundOptionsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
}

// The text is taken back from the slider, so it shows the value the slider holds and not the one
// asked for.
void ShowLevel(tSlider& slider, i16 level) {
    slider.SetValue(level);
    slider.text = tString(i32(slider.GetValue()), false);
}

} // namespace

tWndBacklightTest::tWndBacklightTest(tWindow& page)
    : tWindow(page, kBacklightTestWindow, 0, kServiceFullScreenSize, 0, 1) {
    SetLcdBrightness(kTestBrightness);
}

tWndBacklightTest::~tWndBacklightTest() = default;

void tWndBacklightTest::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const u16 width = u16(4 * m.columnWidth);
    const u16 height = m.wideRowHeight;
    // Half the spare room goes on each side: a 240 wide slider in a 480 wide window starts 120
    // from its left edge.
    const i16 left = i16(x + (w - width) / 2);
    const i16 top = i16(y + (h - height) / 2);
    tSlider* slider = new tSlider({left, top}, {width, height}, *stream, TextString(language, kTextBacklightTestAudio),
                                  u16(3 * m.columnWidth));
    if (!slider) return;
    slider->SetFont(m.dialogFont);
    // The window's own keys move it; it never enters edit mode.
    slider->enterTogglesEdit = 0;
    AddControl(slider);
}

void tWndBacklightTest::OnOpen() {
    tSoundOptions options;
    tPackageAudio::GetSoundOptions(&options);
    // A stored level above 1024 counts as 1024 here, so one step down from 2000 gives 922.
    level_ = i16(std::min<u16>(options.level, kSoundLevelMax));
    tPackageAudio::SetSoundOptions(TestSoundOptions(options.level));
    if (tSlider* slider = AudioSlider(*this)) {
        slider->SetRange(0, kSoundLevelMax);
        slider->SetStep(kSoundLevelStep);
        ShowLevel(*slider, level_);
    }
}

void tWndBacklightTest::Step(u8 pressed, i32 direction) {
    if (!pressed) return;
    const i16 next = StepSoundLevel(level_, direction);
    // An unchanged level means the end of the range, 0 or 1024: the key is answered with a flutter
    // and nothing is saved.
    if (next == level_) {
        KeyFlutterOnce();
        return;
    }
    level_ = next;
    StoreSoundOptions(TestSoundOptions(u16(level_)));
    if (tSlider* slider = AudioSlider(*this)) ShowLevel(*slider, level_);
    RequestRedrawAll();
}

void tWndBacklightTest::OnRightKey(u8 pressed) { Step(pressed, 1); }
void tWndBacklightTest::OnLeftKey(u8 pressed) { Step(pressed, -1); }

void tWndBacklightTest::OnUpKey(u8 pressed) {
    if (pressed) RequestRedrawAll();
}

void tWndBacklightTest::OnDownKey(u8 pressed) {
    if (pressed) RequestRedrawAll();
}

void tWndBacklightTest::OnMenuKey(u8 pressed) {
    if (!pressed) RequestRedrawAll();
}

void tWndBacklightTest::OnEnterKey(u8 pressed) {
    if (pressed) return;
    tTestsServer::OnBacklightTestEnter();
    tInterfaceGraphics().ToggleInvert();
}

void tWndBacklightTest::OnExitKey(u8 pressed) {
    if (pressed) return;
    // The display as it was before the test: not inverted, whatever Enter left it.
    tInterfaceGraphics graphics;
    const u8 inverted = 0;
    graphics.SetInvert(&inverted);
    tDisplayOptions options;
    graphics.GetDisplayOptions(&options);
    options.words[tDisplayOptions::kBrightness] = kTestBrightness;
    const u32 apply = 1;
    graphics.SetDisplayOptions(&options, &apply);
    // The parent is reached through this window, so the next step is asked for before Close.
    NextTestOf(Parent());
    Close();
}

void tWndBacklightTest::OnPagesKey(u8 pressed) { OnExitKey(pressed); }

bool OpenBacklightTestStep(tWndTestPage& page) { return OpenStepWindow<tWndBacklightTest>(page); }
