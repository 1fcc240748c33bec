/*
 * Edits the sonar installation record live: each slider change is converted to stored units, put
 * into the working copy and sent out at once. The record as it stood at construction is kept
 * beside it, so that any close without Save can send it back. One flag marks the dialog as
 * finished and decides between keeping and restoring. The construction loads the units and the
 * record, CreateControls makes the controls and OnOpen fills the sliders; methods that need the
 * full set of controls check the count first.
 */
#include "sonarui/installation/installation_window.h"

#include "controls/buttons/button.h"
#include "controls/frame/frame.h"
#include "controls/labels/label.h"
#include "controls/slider/slider.h"
#include "lib/text/text_table.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_value_format.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"
#include "sonarui/installation/installation_values.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/window/made_controls.h"
#include "windows/window/window_layout.h"

namespace {

constexpr u16 kScreenHeight = 480;
constexpr i32 kFont = 7;
// The sliders' bars take the right part of their row, past the widest caption.
constexpr u16 kSliderTrackWidth = 200;

// The height comes from the layout, and the position and size both use it, so the window stays on
// the bottom edge of the screen whatever the height is.
u16 WindowHeight() { return LayoutHeight(1, 1, 5, 2); }

// The vertical place is in the high 16 bits. The horizontal place is left at 0 here and settled by
// CenterHorizontally.
u32 PackedPosition() { return u32(kScreenHeight - WindowHeight()) << 16; }
u32 PackedSize() { return u32(tWndSonarInstallation::kWidth) | u32(WindowHeight()) << 16; }

// Places are relative to the window; CreateControls adds the window's own origin.
struct tPlace {
    i16 x, y;
    u16 w, h;
};

// Each control's place inside the window, by index.
constexpr tPlace kPlaces[tWndSonarInstallation::kControlTotal] = {
    {10, 33, 455, 24},  {10, 66, 455, 24},  {379, 95, 91, 24},  {10, 133, 455, 24},
    {379, 162, 91, 24}, {5, 197, 470, 32},  {5, 233, 233, 44},  {242, 233, 233, 44},
    {5, 62, 470, 63},   {5, 129, 470, 63},  {10, 95, 354, 24},  {10, 162, 354, 24},
};

// The neighbours for Up, Down, Left and Right of each control that takes the focus.
struct tMoves {
    i32 index;
    u16 up, down, left, right;
};
using W = tWndSonarInstallation;
// Up and Down form a loop through the sliders and the buttons, from Cancel back to the keel
// slider. A slider names itself for Left and Right, so those keys do not move the focus away,
// while Save and Cancel lead to each other both ways.
constexpr tMoves kMoves[] = {
    {W::kKeelSlider, W::kCancelButton, W::kSpeedSlider, W::kKeelSlider, W::kKeelSlider},
    {W::kSpeedSlider, W::kKeelSlider, W::kTemperatureSlider, W::kSpeedSlider, W::kSpeedSlider},
    {W::kTemperatureSlider, W::kSpeedSlider, W::kResetButton, W::kTemperatureSlider, W::kTemperatureSlider},
    {W::kResetButton, W::kTemperatureSlider, W::kSaveButton, W::kResetButton, W::kResetButton},
    {W::kSaveButton, W::kResetButton, W::kKeelSlider, W::kCancelButton, W::kCancelButton},
    {W::kCancelButton, W::kResetButton, W::kKeelSlider, W::kSaveButton, W::kSaveButton},
};

// Texts kept by the controls, by index (the sliders' read-outs follow their values).
constexpr tControlTexts kTexts[W::kControlTotal] = {
    {0, kTextInstallationKeelHelp},
    {0, kTextInstallationSpeedHelp},
    {0, 0},
    {0, kTextInstallationTemperatureHelp},
    {0, 0},
    {kTextInstallationResetDistance, kTextInstallationResetHelp},
    {kTextDialogSave, kTextInstallationSaveHelp},
    {kTextDialogCancel, kTextInstallationCancelHelp},
    {0, 0},
    {0, 0},
    {kTextInstallationPresentSpeed, 0},
    {kTextInstallationCurrentTemperature, 0},
};
// The order of the rows matters as well as their index: CreateControls picks captions by row
// number, OnLanguageChanged by the control index in the first column.
constexpr u16 kSliderCaptions[][2] = {{W::kKeelSlider, kTextInstallationKeelOffset},
                                      {W::kSpeedSlider, kTextInstallationSpeedCalibration},
                                      {W::kTemperatureSlider, kTextInstallationTemperatureCalibration}};

} // namespace

tWndSonarInstallation::tWndSonarInstallation(const tWindowMaking& making)
    : tWindow(making.identity, PackedPosition(), PackedSize(), 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {
    // Read once, so the sliders, labels and conversions all use the same units while the dialog is
    // open.
    LoadUnitsSettings(units_);
    tPackageEventGenerator::GetSonarInstallation(&opened_);
    // From here on only working_ follows the sliders; opened_ stays as it was for Restore.
    working_ = opened_;
    ListenTo(kReadoutEvent);
}

tWndSonarInstallation::~tWndSonarInstallation() = default;

// Null for an index that is not a slider, since the cast would be wrong for the labels, buttons
// and frames.
tSlider* tWndSonarInstallation::Slider(i32 index) const {
    if (index != kKeelSlider && index != kSpeedSlider && index != kTemperatureSlider) return nullptr;
    return static_cast<tSlider*>(Control(index));
}

tString tWndSonarInstallation::ControlText(i32 index) const {
    const tControl* c = Control(index);
    return c ? c->text : tString();
}

void tWndSonarInstallation::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    title = TextString(language, kTextInstallationTitle);
    auto at = [&](i32 index) { return tPoint16{i16(x + kPlaces[index].x), i16(y + kPlaces[index].y)}; };
    auto size = [&](i32 index) { return tSize16{kPlaces[index].w, kPlaces[index].h}; };
    auto slider = [&](i32 index, u16 caption) -> tControl* {
        tSlider* s = new tSlider(at(index), size(index), *stream, TextString(language, caption), kSliderTrackWidth);
        // Up and Down leave a slider at once; Left and Right reach it all the same.
        if (s) s->enterTogglesEdit = 0;
        return s;
    };
    auto label = [&](i32 index, u32 alignment) -> tControl* {
        tLabel* l = new tLabel(at(index), size(index), *stream);
        if (l) l->alignment = alignment;
        return l;
    };
    auto frame = [&](i32 index) -> tControl* {
        tFrame* f = new tFrame(at(index), size(index), *stream);
        if (f) f->framed = 1;
        return f;
    };
    // The position in this array must equal the control's index: the loop below pairs made[i] with
    // kTexts[i], and the places are looked up by the same index.
    tControl* const made[kControlTotal] = {
        slider(kKeelSlider, kSliderCaptions[0][1]),
        slider(kSpeedSlider, kSliderCaptions[1][1]),
        label(kSpeedReadout, kLabelMiddleRight),
        slider(kTemperatureSlider, kSliderCaptions[2][1]),
        label(kTemperatureReadout, kLabelMiddleRight),
        new tButton(at(kResetButton), size(kResetButton), *stream),
        new tButton(at(kSaveButton), size(kSaveButton), *stream),
        new tButton(at(kCancelButton), size(kCancelButton), *stream),
        frame(kSpeedFrame),
        frame(kTemperatureFrame),
        label(kSpeedCaption, kLabelMiddleLeft),
        label(kTemperatureCaption, kLabelMiddleLeft),
    };
    tMadeControl withTexts[kControlTotal];
    for (i32 i = 0; i < kControlTotal; ++i) withTexts[i] = {made[i], kTexts[i].text, kTexts[i].help};
    // On failure the moves and the focus are left unset, as they refer to controls by index.
    if (!AddMadeControls(*this, withTexts, kControlTotal, kFont)) return;
    for (const tMoves& m : kMoves) SetRectEntry(m.index, m.up, m.down, m.left, m.right);
    SetFocusedControl(kKeelSlider);
    CenterHorizontally();
}

void tWndSonarInstallation::OnLanguageChanged() {
    title = TextString(language, kTextInstallationTitle);
    // The title is renewed even when the controls are not complete.
    if (ControlCount() != kControlTotal) return;
    ShowControlTexts(*this, kTexts, kControlTotal);
    for (const auto& c : kSliderCaptions) {
        auto* slider = static_cast<tSlider*>(Control(c[0]));
        slider->caption = TextString(language, c[1]);
        // The caption is written straight into the field, so the slider has to be told to work out
        // its layout again.
        slider->OnRectChanged();
    }
}

// Fills the sliders from the working copy. The values are already clamped to the ranges set just
// before them, but working_ itself is not changed, so a stored value outside a range survives
// until its slider is moved.
void tWndSonarInstallation::OnOpen() {
    if (ControlCount() != kControlTotal) return;
    const i32 depthUnit = units_.choice[kUnitsDepth];
    const i32 temperatureUnit = units_.choice[kUnitsTemperature];
    const tSliderRange keel = KeelSliderRange(depthUnit);
    const tSliderRange speed = SpeedSliderRange();
    const tSliderRange temperature = TemperatureSliderRange(temperatureUnit);
    Slider(kKeelSlider)->SetRange(keel.minimum, keel.maximum);
    Slider(kKeelSlider)->SetValue(KeelSliderValue(working_.keelOffset, depthUnit));
    Slider(kSpeedSlider)->SetRange(speed.minimum, speed.maximum);
    Slider(kSpeedSlider)->SetValue(SpeedSliderValue(working_.speedCalibration));
    Slider(kTemperatureSlider)->SetRange(temperature.minimum, temperature.maximum);
    Slider(kTemperatureSlider)->SetValue(TemperatureSliderValue(working_.temperatureCalibration, temperatureUnit));
    for (i32 index : {kKeelSlider, kSpeedSlider, kTemperatureSlider}) {
        // One step is an inch or a centimetre, one percent, or a tenth of a degree.
        Slider(index)->SetStep(1);
        RefreshSliderLabel(index);
    }
}

// The label is made from the slider's value and not from working_, so it matches the slider's
// position even when the stored value was clamped.
void tWndSonarInstallation::RefreshSliderLabel(i32 index) {
    tSlider* s = Slider(index);
    if (!s) return;
    const i16 v = s->GetValue();
    switch (index) {
    case kKeelSlider: s->SetText(KeelLabel(v, units_.choice[kUnitsDepth], language), 0); break;
    case kSpeedSlider: s->SetText(SpeedLabel(v), 0); break;
    default: {
        const i32 unit = units_.choice[kUnitsTemperature];
        // Goes through Fahrenheit and back: 55 in Celsius becomes 9.9 Fahrenheit degrees and is
        // shown as 5.5.
        s->SetText(TemperatureLabel(TemperatureCalibrationOf(v, unit), unit, language), 0);
        break;
    }
    }
}

// Handles a moved slider from the value to the screen. Only the field of that slider is rewritten,
// so the other two keep their stored precision instead of being rounded to slider steps.
void tWndSonarInstallation::OnInputResult(i32 index) {
    tSlider* s = Slider(index);
    // Once finished, a late result is ignored; otherwise it would send working values over the
    // record that was saved or restored.
    if (!s || finished_) return;
    const i16 v = s->GetValue();
    switch (index) {
    case kKeelSlider: working_.keelOffset = KeelFeetOf(v, units_.choice[kUnitsDepth]); break;
    case kSpeedSlider: working_.speedCalibration = v; break;
    default: working_.temperatureCalibration = TemperatureCalibrationOf(v, units_.choice[kUnitsTemperature]); break;
    }
    ApplyWorking();
    RefreshSliderLabel(index);
    // Called directly to refresh the read-outs and redraw, without waiting for the next event.
    OnCommand(kReadoutEvent, 0);
}

void tWndSonarInstallation::ApplyWorking() { tPackageEventGenerator::SetSonarInstallation(working_); }

void tWndSonarInstallation::OnButtonPressed(i32 index) {
    if (finished_) return;
    switch (index) {
    // Leaves the dialog open and the working copy as it is.
    case kResetButton: ResetWaterDistance(); break;
    case kSaveButton:
        // Must be set before Close, which would otherwise restore the opened record. The values
        // are not sent again, because each change was already sent when it was made.
        finished_ = 1;
        FlagForFlush();
        Close();
        break;
    // The flag is still 0 here, so Close does the restoring.
    case kCancelButton: Close(); break;
    default: break;
    }
}

// Every close that does not come from Save undoes the changes, not only the Cancel button. The
// flag is set before restoring, so a second call goes straight to the base class.
void tWndSonarInstallation::Close() {
    if (!finished_) {
        finished_ = 1;
        Restore();
    }
    tWindow::Close();
}

// Sends the opened record even if nothing was changed, and flags it for storage just as Save does.
void tWndSonarInstallation::Restore() {
    working_ = opened_;
    tPackageEventGenerator::SetSonarInstallation(opened_);
    FlagForFlush();
}

void tWndSonarInstallation::FlagForFlush() {
    // A local copy, because SaveItem takes the record's number by address.
    u32 record = kSonarInstallationRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
}

void tWndSonarInstallation::OnCommand(u32 eventId, u32) {
    // RefreshReadouts uses its two labels without a null test, so an incomplete set of controls
    // must stop here.
    if (eventId != kReadoutEvent || ControlCount() != kControlTotal) return;
    RefreshReadouts();
    RedrawWindow();
}

void tWndSonarInstallation::RefreshReadouts() {
    tDataValue value;
    tDataValueText text;
    GetDataValue(value, DeviceDataIdentWithModifier(kDataTemperature, kTemperatureWater), kDataAnyDevice);
    FormatDataValue(value, units_, language, text);
    tString temperature = text.value;
    // An absent value shows its text alone, without a unit.
    if (!text.absent) {
        temperature += TextString(language, kTextUnitDegree);
        // The letter comes from the same function as the slider's label, so the read-out and the
        // calibration name the unit alike.
        temperature += tString(TemperatureUnitLetter(units_.choice[kUnitsTemperature]));
    }
    Control(kTemperatureReadout)->SetText(temperature, 0);

    // The same value and text objects are filled again, so the temperature must already have been
    // copied out of them.
    GetDataValue(value, DeviceDataIdentWithModifier(kDataSpeed, kSpeedWater), kDataAnyDevice);
    FormatDataValue(value, units_, language, text);
    tString speed = text.value;
    if (!text.absent) {
        speed.Append(' ');
        speed += text.unit;
    }
    Control(kSpeedReadout)->SetText(speed, 0);
}

tWindow* MakeSonarInstallationWindow(const tWindowMaking& making) { return new tWndSonarInstallation(making); }
