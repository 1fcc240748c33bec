/*
 * Lays out one control per switch kind and carries values both ways between those controls and the
 * stored display, sound and sonar settings. Refresh reads the settings into the controls, and
 * OnInputResult writes a changed control back and then announces the change to the group manager.
 * Both find the kind through kinds_, whose index is also the control's index, so controls must be
 * added in that order. The display, note and memory-test flags live only in the window, and the
 * display flag also decides whether the arrow and Pages keys are passed on.
 */
#include "factory/emi_test/emi_test_window.h"

#include "controls/base/control_type_ids.h"
#include "controls/buttons/check_box.h"
#include "controls/slider/slider.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "factory/emi_test/emi_memory_test.h"
#include "factory/service_screen.h"
#include "factory/tests_package/tests_package.h"
#include "services/audio/audio_package.h"
#include "sonar/records/interface_sonar.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_layer.h"

namespace {

// Equals no tEmiSwitchKind, so a bad index falls to the default case in OnInputResult.
constexpr u8 kNoKind = 0xFF;
constexpr i16 kBrightnessMax = 10;
constexpr u16 kNoteFrequency = 2048;
constexpr u16 kNoteLevel = 1024;
constexpr u16 kNoteMode = 2;
constexpr i32 kSideMargin = 10;
constexpr u16 kSliderTrackWidth = 240;

struct tEmiSwitch {
    u8 kind;
    tTextId label;
};

// Table order is the order of the rows on the page. The 12 entries are the most that the kinds
// arrays can hold.
constexpr tEmiSwitch kSwitches[] = {
    {kEmiLcd, kTextEmiLcd},
    {kEmiLcdModule, kTextEmiLcdModule},
    {kEmiBacklight, kTextEmiBacklight},
    {kEmiBrightness, kTextEmiBrightness},
    {kEmiPiezo, kTextEmiPiezo},
    {kEmiPlayNote, kTextEmiPlayNote},
    {kEmiUart, kTextEmiUart},
    {kEmiUartMessages, kTextEmiUartMessages},
    {kEmiSonar, kTextEmiSonar},
    {kEmiUse50kHz, kTextEmiUse50},
    {kEmiUse200kHz, kTextEmiUse200},
    {kEmiMemoryTest, kTextEmiMemoryTest},
};

tTextId LabelOf(u8 kind) {
    for (const tEmiSwitch& s : kSwitches)
        if (s.kind == kind) return s.label;
    return kTextEmiLcd;
}

u32 CurrentPreset() {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    return preset;
}

// Starts from the defaults so that callers, which change one word and store the whole record,
// always hold a filled one.
tDisplayOptions LoadDisplayOptions() {
    tDisplayOptions options = DefaultDisplayOptions();
    tInterfaceGraphics().GetDisplayOptions(&options);
    return options;
}

void ApplyDisplayOptions(const tDisplayOptions& options) {
    const u32 apply = 1;
    tInterfaceGraphics().SetDisplayOptions(&options, &apply);
}

} // namespace

// One channel or none gives 10 kinds, more give all 12, which just fills the array.
u32 EmiSwitchKinds(u32 channels, u8 (&kinds)[12]) {
    u32 count = 0;
    for (const tEmiSwitch& s : kSwitches) {
        if ((s.kind == kEmiUse50kHz || s.kind == kEmiUse200kHz) && channels <= 1) continue;
        kinds[count++] = s.kind;
    }
    return count;
}

tWndEMITest::tWndEMITest(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {
    kindCount_ = EmiSwitchKinds(GetProductChannelCount(), kinds_);
}

void tWndEMITest::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const u16 width = u16(w - 2 * kSideMargin);
    const i32 top = y + m.titleRowHeight + 2 * m.margin;
    for (u32 i = 0; i < kindCount_; ++i) {
        const tPoint16 at{i16(x + kSideMargin), i16(top + i32(i) * (m.controlRowHeight + m.spacing))};
        const tSize16 size{width, m.controlRowHeight};
        const tString label = TextString(language, LabelOf(kinds_[i]));
        tControl* made = nullptr;
        if (kinds_[i] == kEmiBrightness) {
            made = new tSlider(at, size, *stream, label, kSliderTrackWidth);
        } else if (tCheckBox* box = new tCheckBox(at, size, *stream)) {
            box->SetText(label, 0);
            made = box;
        }
        // Stopping at the first failure keeps the indices in step with kinds_. The control count
        // then falls short of kindCount_, which makes Refresh do nothing.
        if (!made || AddControl(made) < 0) return;
    }
    // The first row names itself as its predecessor and the last itself as its successor, so the
    // chain does not wrap: with 10 rows, row 0 gets 0 and 1, row 9 gets 8 and 9. At least 10 kinds
    // are present, so the subtraction cannot underflow.
    const u16 last = u16(kindCount_ - 1);
    for (u16 i = 0; i < kindCount_; ++i)
        SetRectEntry(i, i == 0 ? i : u16(i - 1), i == last ? i : u16(i + 1), i, i);
}

void tWndEMITest::OnOpen() {
    title = TextString(language, kTextEmiTitle);
    // Both flags are set before Refresh because it copies them into the ticks.
    displayOn_ = 1;
    notePlaying_ = 0;
    Refresh();
    SetFocusedControl(0);
}

void tWndEMITest::OnGroupEvent() { Refresh(); }

u8 tWndEMITest::KindOf(i32 index) const {
    return index >= 0 && u32(index) < kindCount_ ? kinds_[index] : kNoKind;
}

i32 tWndEMITest::IndexOf(u8 kind) const {
    for (u32 i = 0; i < kindCount_; ++i)
        if (kinds_[i] == kind) return i32(i);
    return -1;
}

// The slider is refused because the cast below holds only for check boxes. A kind this model lacks
// is ignored.
void tWndEMITest::SetTicked(u8 kind, bool on) {
    const i32 index = IndexOf(kind);
    if (index < 0 || kind == kEmiBrightness) return;
    if (auto* box = static_cast<tCheckBox*>(Control(index))) box->ticked = on ? 1 : 0;
}

// The type check comes before the cast, so the slider or a missing control reads as not ticked.
bool tWndEMITest::Ticked(i32 index) const {
    const tControl* c = Control(index);
    return c && c->GetTypeId() == kControlCheckBox && static_cast<const tCheckBox*>(c)->ticked;
}

void tWndEMITest::Refresh() {
    // An incomplete set of controls is left alone.
    if (ControlCount() != kindCount_) return;
    tSoundOptions sound;
    tPackageAudio::GetSoundOptions(&sound);
    const tDisplayOptions display = LoadDisplayOptions();
    const u32 preset = CurrentPreset();
    tSonarRecord5 r5;
    tSonarRecord7 r7;
    tInterfaceSonar::GetRecord5(preset, &r5);
    tInterfaceSonar::GetRecord7(preset, &r7);
    const i16 brightness = i16(display.words[tDisplayOptions::kBrightness]);
    for (u32 i = 0; i < kindCount_; ++i) {
        switch (kinds_[i]) {
        case kEmiLcd:
        case kEmiLcdModule: SetTicked(kinds_[i], displayOn_); break;
        case kEmiBacklight: SetTicked(kinds_[i], brightness > 0); break;
        case kEmiBrightness:
            if (auto* slider = static_cast<tSlider*>(Control(i32(i)))) {
                slider->SetRange(0, kBrightnessMax);
                slider->SetStep(1);
                slider->SetValue(brightness);
                // The text is taken from the slider after the value is set, so it shows what the
                // slider really holds.
                slider->SetText(tString::FromU32(u32(slider->GetValue()), false), 0);
            }
            break;
        case kEmiPiezo: SetTicked(kinds_[i], sound.soundOn != 0); break;
        case kEmiPlayNote: SetTicked(kinds_[i], notePlaying_); break;
        case kEmiSonar: SetTicked(kinds_[i], r7.sonarOn != 0); break;
        // One field drives both frequency boxes: 1 ticks 50 kHz, 0 ticks 200 kHz, and another
        // value ticks neither.
        case kEmiUse50kHz: SetTicked(kinds_[i], r5.b == 1); break;
        case kEmiUse200kHz: SetTicked(kinds_[i], r5.b == 0); break;
        case kEmiMemoryTest: SetTicked(kinds_[i], memoryTestOn_); break;
        // The two UART switches have no state behind them, so each Refresh ticks them again.
        default: SetTicked(kinds_[i], true); break;
        }
    }
}

void tWndEMITest::OnInputResult(i32 index) {
    const u8 kind = KindOf(index);
    const bool on = Ticked(index);
    switch (kind) {
    case kEmiLcd:
    case kEmiLcdModule: displayOn_ = on ? 1 : 0; break;
    // Unticking keeps the current brightness and stores 0, and ticking puts it back: 7 becomes 0
    // with 7 saved, then 7 again. The display flag follows.
    case kEmiBacklight: {
        tDisplayOptions display = LoadDisplayOptions();
        u16& brightness = display.words[tDisplayOptions::kBrightness];
        if (on) {
            brightness = u16(savedBrightness_);
            displayOn_ = 1;
        } else {
            savedBrightness_ = i16(brightness);
            brightness = 0;
            displayOn_ = 0;
        }
        ApplyDisplayOptions(display);
        break;
    }
    case kEmiBrightness: {
        const auto* slider = static_cast<const tSlider*>(Control(index));
        if (!slider) break;
        tDisplayOptions display = LoadDisplayOptions();
        display.words[tDisplayOptions::kBrightness] = u16(slider->GetValue());
        ApplyDisplayOptions(display);
        break;
    }
    case kEmiPiezo: {
        tSoundOptions sound;
        // The options are read first so that only soundOn changes in the record written back.
        tPackageAudio::GetSoundOptions(&sound);
        sound.soundOn = on ? 1 : 0;
        tPackageAudio::SetSoundOptions(sound);
        break;
    }
    case kEmiPlayNote:
        notePlaying_ = on ? 1 : 0;
        tTestsServer::PlayTestTone(i8(notePlaying_), kNoteFrequency, kNoteLevel, kNoteMode);
        break;
    case kEmiSonar:
    case kEmiUse50kHz:
    case kEmiUse200kHz: {
        const u32 preset = CurrentPreset();
        tSonarRecord5 r5;
        tSonarRecord7 r7;
        tInterfaceSonar::GetRecord5(preset, &r5);
        tInterfaceSonar::GetRecord7(preset, &r7);
        if (kind == kEmiSonar) r7.sonarOn = on ? 1 : 0;
        if (kind == kEmiUse50kHz) r5.b = on ? 1 : 0;
        // Inverse of the 50 kHz case: unticking one frequency selects the other.
        if (kind == kEmiUse200kHz) r5.b = on ? 0 : 1;
        tInterfaceSonar::SetRecord7(preset, r7, 0);
        tInterfaceSonar::SetRecord5(preset, r5, 0);
        break;
    }
    // Only arms the test; it runs from the next Redraw while the window is visible.
    case kEmiMemoryTest: memoryTestOn_ = on ? 1 : 0; break;
    default: break;
    }
    tInterfaceGroupManager().OptionsChanged();
}

void tWndEMITest::Redraw() {
    // The page is drawn first, as the test runs to its end before this method returns.
    tWindow::Redraw();
    if (memoryTestOn_ && Visible()) RunMemoryTest();
}

void tWndEMITest::RunMemoryTest() {
    const tEmiMemoryResult result = RunEmiMemoryTest();
    ++memoryTestsRun_;
    if (result.passed) return;
    tString text = TextString(language, kTextEmiErrorAddress);
    text += tString::FromU32(result.address, false);
    text += TextString(language, kTextEmiData);
    text += tString::FromU32(result.read, false);
    text += tString("!=");
    // An address-line fault carries no data words, so both sides of the comparison are then 0.
    text += tString::FromU32(result.expected, false);
    tPopupBoxTexts texts;
    // Counts only boxes that really opened, so it can lag behind the number of failed tests.
    if (tWndPopupBox::Open(*this, TextString(language, kTextEmiMemoryFailureTitle), text, kPopupErrorIcon, texts))
        ++failuresShown_;
}

void tWndEMITest::OnUpKey(u8 pressed) {
    // Dropped while the display counts as off. Enter and Exit are not overridden and still reach
    // tWindow.
    if (displayOn_) tWindow::OnUpKey(pressed);
}
void tWndEMITest::OnDownKey(u8 pressed) {
    if (displayOn_) tWindow::OnDownKey(pressed);
}
void tWndEMITest::OnLeftKey(u8 pressed) { SideKey(pressed, false); }
void tWndEMITest::OnRightKey(u8 pressed) { SideKey(pressed, true); }
void tWndEMITest::OnPagesKey(u8 pressed) {
    if (displayOn_) tWindow::OnPagesKey(pressed);
}

void tWndEMITest::SideKey(u8 pressed, bool right) {
    if (!displayOn_) return;
    // The qualified calls bypass this class's own overrides, which would lead straight back into
    // SideKey.
    auto arrow = [&](u8 p) { right ? tWindow::OnRightKey(p) : tWindow::OnLeftKey(p); };
    if (KindOf(FocusedIndex()) != kEmiBrightness) {
        arrow(pressed);
        return;
    }
    // On the slider a press does nothing; the release plays three full press and release pairs,
    // whose order matters because the arrow must fall between Enter and Exit.
    if (pressed) return;
    OnEnterKey(1);
    OnEnterKey(0);
    arrow(1);
    arrow(0);
    OnExitKey(1);
    OnExitKey(0);
}

tWindow* MakeEmiTestWindow(const tWindowMaking& making) { return new tWndEMITest(making); }
