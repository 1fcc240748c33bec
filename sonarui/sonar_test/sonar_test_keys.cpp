// The sonar test's keys: Up and Down walk the steps (tuning mode), Left and Right edit the
// limits or the duty, Enter calibrates or toggles the adjust mode, Menu toggles the duty
// slider, Zoom In accepts the analog temperature calibration, Zoom Out shows the
// read-out list, Exit and Pages leave.
#include "controls/slider/slider.h"
#include "host/identity/board.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "sonarui/sonar_test/sonar_test_window.h"
#include "windows/popup_box/popup_box.h"

namespace {

constexpr i32 kAdjustStep = 20;
constexpr u32 kRangeChangedEvent = 8;
// The Tests package's sonar offset values.
constexpr u16 kCalibrationValues[2] = {2096, 2032};
constexpr u16 kOffsetResetValue = 2047;
enum : u32 { kCalibrateButton = 1, kResetButton = 2 };

bool CalibrationStep(u32 id) { return id <= 2; }

} // namespace

void tWndSonarTest::ApplyAndRedraw() {
    ApplyStep();
    RequestRedrawAll();
}

void tWndSonarTest::MoveStep(i32 direction) {
    if (!HasSteps()) return;
    if (tuningMode_) {
        const i32 next = FindSupportedStep(steps_, stepIndex_, direction, false);
        if (next >= 0) stepIndex_ = next;
    }
    ApplyAndRedraw();
}

void tWndSonarTest::OnUpKey(u8 pressed) {
    if (pressed) MoveStep(-1);
}

void tWndSonarTest::OnDownKey(u8 pressed) {
    if (pressed) MoveStep(1);
}

bool tWndSonarTest::DutyInFront() const {
    // Menu's duty mode, or test mode's tuning steps, which show the slider in edit mode.
    const tControl* duty = Control(kSonarTestDutySlider);
    return dutyMode_ || (duty && duty->IsEnabled() && FocusedIndex() == kSonarTestDutySlider && EditMode());
}

void tWndSonarTest::SideKey(u8 pressed, i32 delta, bool right) {
    if (DutyInFront()) {
        if (right)
            tWindow::OnRightKey(pressed);
        else
            tWindow::OnLeftKey(pressed);
        return;
    }
    if (adjustMode_) {
        adjustOffset_ += delta * kAdjustStep;
        if (adjustOffset_ < 0) adjustOffset_ = 0;
        return;
    }
    if (!pressed) {
        KeyFlutterOnce();
        return;
    }
    if (!readoutsShown_ || !HasSteps()) return;
    const tSonarTestGroup group = CurrentGroup();
    const i32 column = SonarTestLimitColumn(group);
    if (column >= 0 && group != tSonarTestGroup::kNoAmplifier && frequencyIndex_ < kSonarTestFrequencyCount)
        limits_[frequencyIndex_][column] += delta;
    ApplyStep();
}

void tWndSonarTest::OnLeftKey(u8 pressed) { SideKey(pressed, -1, false); }
void tWndSonarTest::OnRightKey(u8 pressed) { SideKey(pressed, 1, true); }

void tWndSonarTest::OnEnterKey(u8 pressed) {
    if (!pressed || !HasSteps() || !CalibrationStep(CurrentStepId())) return;
    if (readoutsShown_) {
        OpenCalibration();
        return;
    }
    adjustMode_ = !adjustMode_;
}

void tWndSonarTest::OpenCalibration() {
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextSonarTestCalibrate);
    texts.labels[1] = TextString(language, kTextSonarTestReset);
    tWndPopupBox::Open(*this, TextString(language, kTextSonarTestCalibrateTitle),
                       TextString(language, kTextSonarTestCalibrateQuestion), kPopupQuestionIcon, texts);
}

void tWndSonarTest::OnPopupResult(u32 button) {
    // The error box of the digital test answers too; only the calibration asks.
    if (!HasSteps() || !CalibrationStep(CurrentStepId()) || !readoutsShown_) return;
    if (button == kCalibrateButton)
        SonarTestPort().RequestCalibration(frequencyIndex_, kCalibrationValues[0], kCalibrationValues[1]);
    else if (button == kResetButton)
        SonarTestPort().RequestOffsetReset(frequencyIndex_, kOffsetResetValue);
}

void tWndSonarTest::Leave(u8 pressed) {
    if (!pressed || Closing()) return;
    // Without a step nothing was applied, so nothing is undone.
    if (HasSteps()) {
        tInterfaceSonar().SetFixedPingParameters(0);
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 r7;
        tInterfaceSonar::GetRecord7(preset, &r7);
        r7.sonarOn = 0;
        tInterfaceSonar::SetRecord7(preset, r7, 0);
        tPackageEventGenerator().RedrawEvent(kRangeChangedEvent);
    }
    if (tuningMode_) SonarTestPort().NextTest(testPage_);
    Close();
}

void tWndSonarTest::OnExitKey(u8 pressed) { Leave(pressed); }
void tWndSonarTest::OnPagesKey(u8 pressed) { Leave(pressed); }

void tWndSonarTest::OnMenuKey(u8 pressed) {
    if (!pressed) return;
    dutyMode_ = !dutyMode_;
    ApplyAndRedraw();
}

void tWndSonarTest::OnZoomInKey(u8 pressed) {
    if (!pressed) return;
    if (adjustMode_) {
        if (adjustCount_ > 1) --adjustCount_;
        return;
    }
    if (GetProductSonarVariant() != 0) return;
    const tDigitalReadings& r = readings_;
    const bool temp1Ok = 95.0f < r.temp1 && r.temp1 < 103.0f;
    const bool temp2Ok = GetProductOptionLevel() <= 1 || (6.0f < r.temp2 && r.temp2 < 14.0f);
    if (temp1Ok && temp2Ok) {
        // Nothing reads the calibration words yet; the digital page says it was taken.
        calibrationWords_[0] = 0;
        calibrationWords_[1] = 0;
        analogTempCalibrated_ = true;
        RedrawWindow();
    } else {
        KeyFlutterOnce();
    }
}

void tWndSonarTest::OnZoomOutKey(u8 pressed) {
    if (!pressed) return;
    readoutsShown_ = !readoutsShown_;
    RequestRedrawAll();
}

void tWndSonarTest::OnInputResult(i32 index) {
    if (index != kSonarTestDutySlider || (tuningMode_ && !dutyMode_) || !HasSteps()) return;
    tSlider* duty = static_cast<tSlider*>(Control(kSonarTestDutySlider));
    if (!duty) return;
    SetBoardWord(i32(frequencyIndex_), u16(duty->GetValue()));
    duty->text = tString(duty->GetValue(), false);
    title = DutyTitle();
}
