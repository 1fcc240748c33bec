// tWndSonarInstallation (group 1, type 1008): the full-width dialog "Sonar Installation"
// at the bottom of the screen, in which the user calibrates the installation (record 10):
// the keel offset added to depths, the water speed calibration and the water temperature
// calibration, each on a slider, with the present water speed and temperature read out
// beneath their sliders, and a button that sets the water distance travelled to 0.
//
// Every slider step writes and applies the record at once (the read-outs follow); "Save"
// keeps what is applied and flags record 10 for flush; "Cancel" writes and applies the
// record as it was at opening and flags it likewise. Any other way out (Exit) is a
// "Cancel": no applied but unsaved value outlives the window.
#pragma once

#include "kernel/types.h"
#include "lib/settings/units.h"
#include "services/event_generator/event_generator_records.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tButton;
class tLabel;
class tSlider;

class tWndSonarInstallation : public tWindow {
public:
    // The controls, by index.
    enum : i32 {
        kKeelSlider = 0,
        kSpeedSlider = 1,
        kSpeedReadout = 2,
        kTemperatureSlider = 3,
        kTemperatureReadout = 4,
        kResetButton = 5,
        kSaveButton = 6,
        kCancelButton = 7,
        kSpeedFrame = 8,
        kTemperatureFrame = 9,
        kSpeedCaption = 10,
        kTemperatureCaption = 11,
        kControlTotal = 12,
    };
    // The EventGenerator's event that refreshes the read-outs.
    static constexpr u32 kReadoutEvent = 1;
    static constexpr u16 kWidth = 480;

    explicit tWndSonarInstallation(const tWindowMaking& making);
    ~tWndSonarInstallation() override;

    void CreateControls() override;
    // The sliders' values and labels from the record read at opening.
    void OnOpen() override;
    // Title, captions, buttons and help texts made again in the new language.
    void OnLanguageChanged() override;
    // A slider moved: the record written and applied, its label and the read-outs anew.
    void OnInputResult(i32 index) override;
    void OnButtonPressed(i32 index) override;
    void OnCommand(u32 eventId, u32 word) override;
    // Closing without "Save" or "Cancel" restores as "Cancel" does.
    void Close() override;

    // What the window works with (tests).
    tSlider* Slider(i32 index) const;
    tString ControlText(i32 index) const;

private:
    void ApplyWorking();
    void RefreshSliderLabel(i32 index);
    void RefreshReadouts();
    // The record as it was at opening, written, applied and flagged for flush.
    void Restore();
    void FlagForFlush();

    UnitsSettings units_;
    tSonarInstallation opened_;
    tSonarInstallation working_;
    u8 finished_ = 0; // "Save" or "Cancel" ran
};

tWindow* MakeSonarInstallationWindow(const tWindowMaking& making);
