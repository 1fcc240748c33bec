// tWndSonarTest: the factory's sonar test and tuning screen (kSonarTestWindow, group 1,
// type 1005), over the whole screen. It drives the sonar with fixed ping parameters for one
// step at a time and shows the noise screen (tuning steps), a live chart section (transmit
// steps) or the digital read-outs (steps 25, 26).
//
// Opened by the window factory it is in test mode; opened with tSonarTuningParameters (the
// factory test sequence's tuning form) it is in tuning mode, where Up and Down walk the
// steps and leaving hands over to the next factory test through the sonar test port.
//
// Where the files are: sonar_test_window.cpp (construction, controls, set-up, activation,
// drawing), sonar_test_apply.cpp (applying a step), sonar_test_keys.cpp (keys, duty
// slider, calibration), sonar_test_readouts.cpp (read-outs and the digital test); the
// arithmetic in sonar_test_steps, noise_screen and digital_test.
#pragma once

#include "kernel/handle.h"
#include "lib/math/moving_average.h"
#include "lib/text/string.h"
#include "lib/settings/units.h"
#include "sonarui/sonar_test/digital_test.h"
#include "sonarui/sonar_test/sonar_test_steps.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

// Control indices.
enum : i32 {
    kSonarTestDepthEdit = 0,
    kSonarTestTemp1Edit = 1,
    kSonarTestTemp2Edit = 2,
    kSonarTestSpeedEdit = 3,
    kSonarTestVoltageEdit = 4,
    kSonarTestDutySlider = 5,
    kSonarTestSwitchLabel = 6,
    kSonarTestLinesLabel = 7,
    kSonarTestControlCount = 8,
};

// Limit columns of a frequency: Max, Max Diag., MidRange, MinRange (percent).
inline constexpr i32 kSonarTestLimitColumns = 4;

class tWndSonarTest : public tWindow {
public:
    explicit tWndSonarTest(const tWindowMaking& making);
    ~tWndSonarTest() override;

    void CreateControls() override;
    // The set-up: first supported step, limits, read-outs cleared.
    void OnOpen() override;
    // Units, the duty slider of the step's frequency, then the step applied.
    void OnGroupEvent() override;
    void SetupKeyRepeat() override;
    void Draw() override;
    // Broadcast events 1 and 3: the read-outs and the latest column.
    void OnCommand(u32 eventId, u32 word) override;
    void OnInputResult(i32 index) override;
    void OnPopupResult(u32 button) override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;

    // The ping parameters, records and title of the current step; the chart view made on
    // the first call.
    void ApplyStep();

    // What the window works with (tests).
    bool TuningMode() const { return tuningMode_; }
    bool HasSteps() const { return stepIndex_ >= 0; }
    i32 StepIndex() const { return stepIndex_; }
    u32 CurrentStepId() const { return HasSteps() ? steps_.entry[stepIndex_].id : kUnsupportedStep; }
    const tSonarTestSteps& Steps() const { return steps_; }
    i32 Limit(u32 frequency, i32 column) const { return limits_[frequency][column]; }
    bool ReadoutsShown() const { return readoutsShown_; }
    bool DutyMode() const { return dutyMode_; }
    bool AdjustMode() const { return adjustMode_; }
    bool DigitalTestPending() const { return digitalTestPending_; }
    bool AnalogTempCalibrated() const { return analogTempCalibrated_; }
    const tDigitalReadings& Readings() const { return readings_; }
    const u8* Samples() const { return samples_; }
    // The digital test now, as the redraw runs it once it is due.
    void RunDigitalTestNow();

private:
    void BuildControls();
    void ResetTest();
    void MoveStep(i32 direction);
    void ApplyAndRedraw();
    void SetTitleForStep(tSonarTestGroup group, u32 frequency);
    tString FrequencyName(u32 frequency) const;
    tString DutyTitle() const;
    void ApplyOptionLevel(bool digital);
    void MakeChartView(u32 frequency);
    void DrawReadoutList();
    void UpdateReadouts();
    bool DutyInFront() const;
    void SideKey(u8 pressed, i32 delta, bool right);
    void Leave(u8 pressed);
    void OpenCalibration();
    bool Digital() const;
    tSonarTestGroup CurrentGroup() const;

    bool tuningMode_ = false;
    tHandle testPage_;
    u32 frequencyIndex_ = 0;
    u32 channel_ = 0;
    tSonarTestSteps steps_;
    i32 stepIndex_ = 0;
    UnitsSettings units_;
    u8 samples_[1920] = {};
    tHandle chartView_;
    tMovingAverage echoAverage_;
    i32 limits_[kSonarTestFrequencyCount][kSonarTestLimitColumns] = {};
    tDigitalReadings readings_;
    bool analogTempCalibrated_ = false;
    tDigitalTestModel testModel_;
    u16 calibrationWords_[2] = {};
    bool readoutsShown_ = false;
    bool digitalTestPending_ = false;
    u32 digitalTestArmedAt_ = 0;
    bool dutyMode_ = false;
    bool adjustMode_ = false;
    i32 adjustOffset_ = 0;
    i32 adjustCount_ = 1;
};

tWindow* MakeSonarTestWindow(const tWindowMaking& making);
