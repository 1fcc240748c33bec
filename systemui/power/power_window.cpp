/*
 * Runs a dialog of two sliders, a night mode box and three buttons over one working copy of the
 * display options, options_. Opening and each draw fill that copy from the graphics package; a
 * control change or a POWER press alters it, refreshes the help texts and hands the whole copy
 * back through Apply. Close then asks the data storage to save the record. The key test flag of
 * the group manager is set while the dialog is open, so the paths that end it must clear it.
 */
#include "systemui/power/power_window.h"

#include "controls/base/control_cast.h"
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/slider/slider.h"
#include "graphics/interface/interface_graphics.h"
#include "lib/text/text_table.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/made_controls.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"

#include <memory>

namespace {

constexpr u16 kScreenHeight = 480;
constexpr u16 kLeft = 120;
constexpr u16 kWidth = 240;
constexpr i32 kFont = 7;
// The sliders' bars take the right part of their row, past the caption.
constexpr u16 kSliderTrackWidth = 120;
constexpr u32 kDisplayOptionsRecord = 1;
// The colour mode no Light window has applied yet.
constexpr u32 kNoColourMode = 0xFFFFFFFF;

// Two slider rows, three wide rows (night mode, standby, power off) and the button row.
u16 WindowHeight() { return LayoutHeight(1, 3, 2, 0); }

// The window stands on the bottom edge of the screen: x goes in the low half and y in the high
// half, so a height of 300 would give y 180 and the value 0x00B40078.
u32 PackedPosition() { return u32(kLeft) | u32(kScreenHeight - WindowHeight()) << 16; }
u32 PackedSize() { return u32(kWidth) | u32(WindowHeight()) << 16; }

// Outlives the window: a dialog opened later compares its night mode input with the mode an
// earlier one applied.
u32 gLastAppliedColourMode = kNoColourMode;

struct tPlace {
    i16 x, y;
    u16 w, h;
};

// Each control's place inside the window, by index, from the layout metrics.
tPlace PlaceOf(i32 index) {
    const tLayoutMetrics& m = LayoutMetrics();
    const i16 left = i16(m.margin);
    const u16 width = u16(kWidth - 2 * m.margin);
    const i16 brightnessTop = i16(m.titleRowHeight + m.margin);
    const i16 contrastTop = i16(brightnessTop + m.controlRowHeight + m.spacing);
    // One more spacing between the control rows and the wide rows.
    const i16 nightTop = i16(contrastTop + m.controlRowHeight + 2 * m.spacing);
    const i16 wideStep = i16(m.wideRowHeight + m.spacing);
    switch (index) {
    case tWndPower::kBrightnessSlider: return {left, brightnessTop, width, m.controlRowHeight};
    case tWndPower::kContrastSlider: return {left, contrastTop, width, m.controlRowHeight};
    case tWndPower::kNightModeBox: return {left, nightTop, width, m.wideRowHeight};
    case tWndPower::kStandbyButton: return {left, i16(nightTop + wideStep), width, m.wideRowHeight};
    case tWndPower::kPowerOffButton: return {left, i16(nightTop + 2 * wideStep), width, m.wideRowHeight};
    default: {
        // Measured up from the bottom edge, while the other rows are measured down from the title,
        // so a row added above needs the counts in WindowHeight changed as well, or the two groups
        // run into each other.
        const i16 top = i16(WindowHeight() - m.margin - m.buttonRowHeight);
        return {left, top, width, m.buttonRowHeight};
    }
    }
}

// Up and Down, wrapping: brightness, contrast, night mode, standby, power off, close.
// Left and Right stay (the sliders take them).
struct tMoves {
    i32 index;
    u16 up, down;
};
using W = tWndPower;
// Up and down must mirror each other: standby's down is power off, and power off's up is standby.
// A control left out would get no moves from CreateControls.
constexpr tMoves kMoves[] = {
    {W::kBrightnessSlider, W::kCloseButton, W::kContrastSlider},
    {W::kContrastSlider, W::kBrightnessSlider, W::kNightModeBox},
    {W::kNightModeBox, W::kContrastSlider, W::kStandbyButton},
    {W::kStandbyButton, W::kNightModeBox, W::kPowerOffButton},
    {W::kPowerOffButton, W::kStandbyButton, W::kCloseButton},
    {W::kCloseButton, W::kPowerOffButton, W::kBrightnessSlider},
};

// Texts kept by the controls (the sliders' read-outs and help texts follow their values).
constexpr tControlTexts kTexts[W::kControlTotal] = {
    {0, 0},
    {kTextPowerNightMode, 0},
    {kTextPowerStandby, kTextPowerStandbyHelp},
    {kTextPowerOff, kTextPowerOffHelp},
    {kTextDialogClose, kTextPowerCloseHelp},
    {0, 0},
};
constexpr u16 kSliderCaptions[][2] = {{W::kBrightnessSlider, kTextPowerBrightness},
                                      {W::kContrastSlider, kTextPowerContrast}};

// With a maximum of 10, 0 gives atMinimum, 10 gives atMaximum and 1 to 9 give between; the ends
// also catch values outside the range.
u16 RangeHelp(i16 value, i16 maximum, u16 atMinimum, u16 atMaximum, u16 between) {
    if (value <= 0) return atMinimum;
    if (value >= maximum) return atMaximum;
    return between;
}

// The read-out is taken from the slider after the set, so the number shown is the one the slider
// holds.
void ShowValue(tSlider& slider, i16 value) {
    slider.SetValue(value);
    slider.SetText(tString(i32(slider.GetValue()), false), 0);
}

} // namespace

tWndPower::tWndPower(const tWindowMaking& making)
    : tWindow(making.identity, PackedPosition(), PackedSize(), 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {}

tWndPower::~tWndPower() = default;

void tWndPower::ResetState() { gLastAppliedColourMode = kNoColourMode; }

// Steps down to the top of the next lower band and wraps: 10 gives 6, then 3, 0 and 10 again; 8
// also gives 6, and a value above 10 gives 10.
u16 tWndPower::NextBrightness(u16 brightness) {
    if (brightness >= 7 && brightness <= 10) return 6;
    if (brightness >= 4 && brightness <= 6) return 3;
    if (brightness >= 1 && brightness <= 3) return 0;
    return 10;
}

// The 32-bit mode lies in two 16-bit words, low half first: words 0x0001 and 0x0002 read as
// 0x00020001. SetColourMode must split it the same way.
u32 tWndPower::ColourMode() const {
    return u32(options_.words[tDisplayOptions::kScheme]) | u32(options_.words[tDisplayOptions::kScheme + 1]) << 16;
}

void tWndPower::SetColourMode(u32 mode) {
    options_.words[tDisplayOptions::kScheme] = u16(mode);
    options_.words[tDisplayOptions::kScheme + 1] = u16(mode >> 16);
}

// The cast holds because CreateControls makes sliders at just these two indexes; other indexes
// give null instead of a wrongly typed pointer.
tSlider* tWndPower::Slider(i32 index) const {
    if (index != kBrightnessSlider && index != kContrastSlider) return nullptr;
    return static_cast<tSlider*>(Control(index));
}

tString tWndPower::HelpText(i32 index) const {
    const tSelectableControl* s = AsSelectable(Control(index));
    return s ? s->toolTip : tString();
}

void tWndPower::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    title = TextString(language, kTextPowerTitle);
    auto at = [&](i32 index) { return tPoint16{i16(x + PlaceOf(index).x), i16(y + PlaceOf(index).y)}; };
    auto size = [&](i32 index) { return tSize16{PlaceOf(index).w, PlaceOf(index).h}; };
    auto slider = [&](i32 index, u16 caption) -> tControl* {
        tSlider* s = new tSlider(at(index), size(index), *stream, TextString(language, caption), kSliderTrackWidth);
        // Up and Down leave a slider at once; Left and Right reach it all the same.
        if (s) s->enterTogglesEdit = 0;
        return s;
    };
    auto checkBox = [&](i32 index) -> tControl* {
        tCheckBox* c = new tCheckBox(at(index), size(index), *stream);
        if (c) c->boxOnLeft = 1;
        return c;
    };
    auto button = [&](i32 index) -> tControl* { return new tButton(at(index), size(index), *stream); };
    // The sliders' and the night mode's help texts follow their values (on opening).
    tControl* const made[kControlTotal] = {
        slider(kBrightnessSlider, kTextPowerBrightness), checkBox(kNightModeBox), button(kStandbyButton),
        button(kPowerOffButton),     button(kCloseButton), slider(kContrastSlider, kTextPowerContrast),
    };
    tMadeControl withTexts[kControlTotal];
    // Controls and texts are paired by index, so both tables keep the order of the index
    // constants: contrast comes last in them though it is the second row on screen.
    for (i32 i = 0; i < kControlTotal; ++i) withTexts[i] = {made[i], kTexts[i].text, kTexts[i].help};
    if (!AddMadeControls(*this, withTexts, kControlTotal, kFont)) return;
    for (const tMoves& m : kMoves) SetRectEntry(m.index, m.up, m.down, u16(m.index), u16(m.index));
    SetFocusedControl(kStandbyButton);
}

void tWndPower::OnLanguageChanged() {
    title = TextString(language, kTextPowerTitle);
    // The slider pointers below are used unchecked, so the full set of controls must be there.
    if (ControlCount() != kControlTotal) return;
    ShowControlTexts(*this, kTexts, kControlTotal);
    for (const auto& c : kSliderCaptions) {
        Slider(c[0])->caption = TextString(language, c[1]);
        Slider(c[0])->OnRectChanged();
    }
    UpdateHelpTexts();
}

void tWndPower::OnOpen() {
    // While the dialog is open a short POWER press steps it instead of opening another.
    GroupManager().SetKeyTestFlag(1);
    tInterfaceGraphics graphics;
    // Read before anything is shown: brightness, contrast and colour mode below all come from
    // options_.
    graphics.GetDisplayOptions(&options_);
    // Record 2 is read too, which writes it back when the unit has none.
    auto bytes = std::make_unique<tDisplayBytes>();
    graphics.GetDisplayBytes(bytes.get());
    // Clears any press noted earlier, so a release whose press this opening has not seen does not
    // step the brightness.
    powerKeyDown_ = 0;
    if (ControlCount() != kControlTotal) return;
    Slider(kBrightnessSlider)->SetRange(0, kBrightnessMax);
    Slider(kContrastSlider)->SetRange(0, kContrastMax);
    for (i32 index : {kBrightnessSlider, kContrastSlider}) Slider(index)->SetStep(1);
    ShowSliders();
    static_cast<tCheckBox*>(Control(kNightModeBox))->ticked = ColourMode() == kNightMode ? 1 : 0;
    UpdateHelpTexts();
}

void tWndPower::ShowSliders() {
    if (ControlCount() != kControlTotal) return;
    ShowValue(*Slider(kBrightnessSlider), i16(Brightness()));
    ShowValue(*Slider(kContrastSlider), i16(Contrast()));
}

void tWndPower::Draw() {
    // Read again at each draw, so a brightness changed elsewhere while the dialog is open reaches
    // the slider and is not overwritten by the next Apply.
    tInterfaceGraphics().GetDisplayOptions(&options_);
    ShowSliders();
}

void tWndPower::UpdateHelpTexts() {
    if (ControlCount() != kControlTotal) return;
    auto tip = [&](i32 index, u16 text) {
        static_cast<tSelectableControl*>(Control(index))->SetToolTipText(TextString(language, text));
    };
    tip(kBrightnessSlider, RangeHelp(i16(Brightness()), kBrightnessMax, kTextPowerBrightnessHelpRight,
                                     kTextPowerBrightnessHelpLeft, kTextPowerBrightnessHelpBoth));
    tip(kContrastSlider, RangeHelp(i16(Contrast()), kContrastMax, kTextPowerContrastHelpRight,
                                   kTextPowerContrastHelpLeft, kTextPowerContrastHelpBoth));
    tip(kNightModeBox, ColourMode() == kNightMode ? kTextPowerNightModeDisable : kTextPowerNightModeEnable);
}

// Hands over the whole structure, not just the changed word, so the other fields of options_ have
// to be current too.
void tWndPower::Apply() {
    const u32 apply = 1;
    tInterfaceGraphics().SetDisplayOptions(&options_, &apply);
}

void tWndPower::OnInputResult(i32 index) {
    if (ControlCount() != kControlTotal) return;
    switch (index) {
    case kBrightnessSlider:
        options_.words[tDisplayOptions::kBrightness] = u16(Slider(index)->GetValue());
        break;
    case kContrastSlider: options_.words[tDisplayOptions::kContrast] = u16(Slider(index)->GetValue()); break;
    case kNightModeBox: {
        const u32 mode = static_cast<tCheckBox*>(Control(index))->ticked ? kNightMode : 0;
        SetColourMode(mode);
        // A mode that differs from the last one applied is handed over before OptionsChanged, so
        // code reacting to that call can read the new mode. An unchanged mode skips the notice but
        // still reaches the common Apply below.
        if (mode != gLastAppliedColourMode) {
            gLastAppliedColourMode = mode;
            Apply();
            tInterfaceGroupManager().OptionsChanged();
        }
        break;
    }
    default: Apply(); return;
    }
    UpdateHelpTexts();
    Apply();
}

void tWndPower::OnButtonPressed(i32 index) {
    switch (index) {
    case kStandbyButton: tInterfaceGroupManager().EnterStandby(); break;
    case kPowerOffButton: tInterfaceGroupManager().ShutDown(); break;
    case kCloseButton: Close(); break;
    default: break;
    }
}

void tWndPower::OnPowerKey(u8 pressed) {
    if (pressed) {
        powerKeyDown_ = 1;
        return;
    }
    if (!powerKeyDown_) return;
    powerKeyDown_ = 0;
    options_.words[tDisplayOptions::kBrightness] = NextBrightness(Brightness());
    if (tSlider* s = Slider(kBrightnessSlider)) ShowValue(*s, i16(Brightness()));
    UpdateHelpTexts();
    // Apply comes before the redraw because Draw reads options_ back from the graphics package:
    // the other way round, the old brightness could return to the slider.
    Apply();
    RedrawWindow();
}

void tWndPower::Close() {
    GroupManager().SetKeyTestFlag(0);
    tWindow::Close();
    // Saved once on closing rather than at each slider step; the changes made meanwhile have
    // already gone to the graphics package through Apply.
    u32 record = kDisplayOptionsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
}

void tWndPower::OnDestroy() {
    // A dialog closed with all windows (not by its own Close) gives POWER back too.
    GroupManager().SetKeyTestFlag(0);
}

tWindow* MakePowerWindow(const tWindowMaking& making) { return new tWndPower(making); }
