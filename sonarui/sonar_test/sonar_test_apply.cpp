// Applying a step: the range, sensitivity and colour records the test needs, fixed ping
// parameters for the step's frequency and limit, the title, and which read-outs show.
#include "controls/base/enterable_control.h"
#include "controls/slider/slider.h"
#include "host/identity/board.h"
#include "host/identity/model.h"
#include "kernel/clock.h"
#include "lib/text/text_table.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/sonar_test/sonar_test_window.h"

#include <algorithm>

namespace {

// Record 7 during the test: sonar on, chart speed 8, 0..60 feet, auto range off.
constexpr u16 kTestChartSpeed = 8;
constexpr f32 kTestLowerDepth = 60.0f;
constexpr u16 kTestColourValue = 25;
constexpr u32 kTransducerWithOption = 1;
constexpr u32 kTransducerPlain = 7;
constexpr u32 kRangeChangedEvent = 8;

// Sets up the records under the preset that record 108 names. Records 7 and 94 are read first and
// then changed, so fields the test does not set keep their stored values.
void WriteTestRecords() {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord7 r7;
    tInterfaceSonar::GetRecord7(preset, &r7);
    r7.sonarOn = 1;
    r7.chartSpeed = kTestChartSpeed;
    r7.rangeStart = 0.0f;
    r7.rangeEnd = kTestLowerDepth;
    r7.flag = 0;
    tInterfaceSonar::SetRecord7(preset, r7, 0);
    // Sent once record 7 is stored, so that whoever rereads it on this event gets the test range.
    tPackageEventGenerator().RedrawEvent(kRangeChangedEvent);

    tSonarRecord6 r6;
    tInterfaceSonar::GetRecord6({0, preset}, &r6);
    r6 = {};
    for (u32 channel = 0; channel < 2; ++channel) tInterfaceSonar::SetRecord6({channel, preset}, r6, 0);
    for (u32 channel = 0; channel < 2; ++channel) {
        tSonarRecord94 r94;
        tInterfaceSonar::GetRecord94({channel, preset}, &r94);
        r94.value[0] = kTestColourValue;
        tInterfaceSonar::SetRecord94({channel, preset}, r94);
    }
    tInterfaceSonar sonar;
    // Stays on from step to step; Leave turns it off again with 0.
    sonar.SetFixedPingParameters(1);
    tInterfaceSonar::SetRecord72Masked(GetProductVariantFlag() ? kTransducerWithOption : kTransducerPlain, 0);
}

// Takes the server's mutex because the flag is part of the server's shared state.
void SetTuningFlag() {
    tSonarServer& server = SonarServer();
    tMutexGuard hold(server.Mutex());
    server.tuningFlag = 1;
}

} // namespace

// Builds the title from the slider's present value, so it has to be called again after each change
// of the duty, as OnInputResult does. Without a slider the title ends after the duty label.
tString tWndSonarTest::DutyTitle() const {
    tString text = TextString(language, kTextSonarTestTuningTitle);
    text += FrequencyName(frequencyIndex_);
    text += TextString(language, kTextSonarTestDuty);
    if (const tSlider* duty = static_cast<const tSlider*>(Control(kSonarTestDutySlider)))
        text += tString(duty->GetValue(), false);
    return text;
}

// Tuning and digital steps have titles of their own and return early. The limit groups share one
// pattern: frequency name, group name, the limit from the table, then an ending. An unlisted group
// leaves the title unchanged.
void tWndSonarTest::SetTitleForStep(tSonarTestGroup group, u32 f) {
    tTextId name = kTextIdCount;
    tTextId end = kTextSonarTestLimitEnd;
    switch (group) {
    case tSonarTestGroup::kTuning:
        title = TextString(language, tuningMode_ ? kTextSonarTestTuningTitle : kTextSonarTestTestTitle);
        title += FrequencyName(f);
        return;
    case tSonarTestGroup::kDigital:
        title = TextString(language, kTextSonarTestDigitalTitle);
        return;
    case tSonarTestGroup::kMax:
        name = kTextSonarTestMax;
        break;
    case tSonarTestGroup::kMaxDiagonal:
        name = kTextSonarTestMaxDiagonal;
        break;
    case tSonarTestGroup::kMidRange:
        name = kTextSonarTestMidRange;
        break;
    case tSonarTestGroup::kMinRange:
        name = kTextSonarTestMinRange;
        break;
    case tSonarTestGroup::kNoAmplifier:
        name = kTextSonarTestNoAmplifier;
        end = kTextSonarTestNoAmplifierEnd;
        break;
    default:
        return;
    }
    title = FrequencyName(f);
    title += TextString(language, name);
    title += tString(limits_[f][SonarTestLimitColumn(group)], false);
    title += TextString(language, end);
}

void tWndSonarTest::ApplyOptionLevel(bool digital) {
    // The model row's own level stays; the default is the one without a row.
    SetProductOptionLevelDefault(digital ? 2 : 1);
    SetBoardOption(digital ? 1 : 0);
    // Read back rather than assumed: a level from the model's row wins over the default just set,
    // and the digital test must judge by the level in force.
    testModel_.optionLevel = GetProductOptionLevel();
    if (tControl* label = Control(kSonarTestLinesLabel)) {
        label->SetText(TextString(language, digital ? kTextSonarTestLinesEnabled : kTextSonarTestLinesDisabled), 0);
        label->SetEnabled(digital ? 1 : 0);
    }
}

// Brings the whole window into the state of the current step, and is run again after a change of
// step, limit or duty mode. It begins by clearing what the previous step left, so each branch
// below only switches on what its own group needs.
void tWndSonarTest::ApplyStep() {
    if (!HasSteps()) return;
    // Leaves adjust mode and drops its offset and count, so an adjustment does not carry over to
    // the next step.
    adjustMode_ = false;
    adjustOffset_ = 0;
    adjustCount_ = 1;
    for (i32 i = 0; i < kSonarTestControlCount; ++i)
        if (tControl* c = Control(i)) c->SetEnabled(0);
    WriteTestRecords();

    const tSonarTestStep& step = steps_.entry[stepIndex_];
    const u32 f = step.frequency;
    frequencyIndex_ = f;
    const tSonarTestGroup group = SonarTestGroupOf(step.id);
    const i32 column = SonarTestLimitColumn(group);
    tSonarTestPing ping;
    ping.group = group;
    ping.frequency = f;
    ping.channel = channel_;
    ping.tuningMode = tuningMode_;
    // Groups without a limit have a negative column and use 100; the test also keeps the table
    // from being indexed out of range.
    ping.limit = column >= 0 && f < kSonarTestFrequencyCount ? limits_[f][column] : 100;
    tInterfaceSonar().SetPingParameters(SonarTestPingParameters(ping));
    SetTitleForStep(group, f);

    tSlider* duty = static_cast<tSlider*>(Control(kSonarTestDutySlider));
    if (duty) {
        // The slider shows the duty of the frequency it would write to.
        duty->SetValue(i16(std::min<u32>(GetBoardWord(i32(f)), u32(duty->maximum))));
        duty->text = tString(duty->GetValue(), false);
    }
    if (group == tSonarTestGroup::kTuning) {
        SetTuningFlag();
        // In test mode a tuning step always offers the slider; in tuning mode it appears only
        // after Menu has turned the duty mode on.
        if (duty && (!tuningMode_ || dutyMode_)) {
            duty->SetEnabled(1);
            duty->SetEditMode(1);
            SetFocusedControl(kSonarTestDutySlider);
            // Replaces the title set by SetTitleForStep, and must follow SetValue above because it
            // prints the slider's value.
            if (tuningMode_) title = DutyTitle();
        }
    } else if (group == tSonarTestGroup::kDigital) {
        for (i32 i : {kSonarTestDepthEdit, kSonarTestVoltageEdit, kSonarTestSpeedEdit, kSonarTestTemp1Edit})
            if (tControl* c = Control(i)) c->SetEnabled(1);
        if (GetProductSonarVariant() == 0 && GetProductOptionLevel() > 1)
            if (tControl* c = Control(kSonarTestTemp2Edit)) c->SetEnabled(1);
        // The readings settle first; the redraw runs the test once it is due.
        digitalTestPending_ = true;
        digitalTestArmedAt_ = ClockMilliseconds();
    }
    // Runs for every group, not just the digital one, so that moving off the digital step puts the
    // option level default back to 1 and the board option to 0.
    ApplyOptionLevel(group == tSonarTestGroup::kDigital);
    // Made only when there is none yet; later steps keep the existing view.
    if (!chartView_.Object()) MakeChartView(f);
}
