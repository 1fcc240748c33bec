/*
 * Builds the sonar test window, resets its state on opening and draws the screen that the current
 * step calls for. The constructor settles the mode, OnOpen builds the step table and loads the
 * limits, and OnGroupEvent, which relies on both, loads the units and applies the step. Draw then
 * chooses between noise screen, chart and digital page by the group of the current step id. A
 * negative stepIndex_ means the model supports no step; drawing and applying are then skipped.
 */
#include "sonarui/sonar_test/sonar_test_window.h"

#include "controls/labels/label.h"
#include "controls/slider/slider.h"
#include "controls/text_edit/text_edit.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "host/identity/board.h"
#include "host/identity/model.h"
#include "kernel/clock.h"
#include "lib/text/text_table.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/records/sonar_noise_values.h"
#include "sonarui/sonar_test/noise_screen.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_requests.h"

#include <algorithm>

namespace {

constexpr u32 kScreenSize = 480;
// Puts two 16-bit values into one word, the first in the low half: Pack(480, 480) is 0x01E001E0.
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

// Broadcast events: 1 and the chart updates (3).
constexpr u32 kListenedEvents[] = {1, 3};

// The chart area's place in the window.
constexpr i32 kChartLeft = 2;
constexpr i32 kChartTop = 29;

constexpr u32 kEchoSamples = 250;
constexpr f32 kEchoScale = 100.0f;
constexpr i32 kDigitalTestDelayMs = 1000;
constexpr u32 kSideKeyRepeatMs = 200;
constexpr i16 kMaxDuty = 240;

// Controls: the depth read-out across, the temperatures and speed and voltage side by
// side, the duty slider and the two labels under them.
constexpr i16 kLeft = 10;
constexpr i16 kColumnGap = 10;
constexpr u16 kFullWidth = 460;
constexpr u16 kHalfWidth = (kFullWidth - kColumnGap) / 2;
// Half width is (460 - 10) / 2 = 225, so the right column starts at 10 + 225 + 10 = 245 and ends
// at 470, flush with the full-width controls.
constexpr i16 kRightColumn = kLeft + kHalfWidth + kColumnGap;
constexpr u16 kRowHeight = 32;
constexpr i16 kFirstRow = 80;
constexpr i16 kRowPitch = 40;
constexpr u16 kDutyTrackWidth = 300;
constexpr u16 kLabelHeight = 24;
constexpr i16 kCaptionPercent = 62;

// Read-outs on the noise screen and the parameter list.
constexpr i32 kNoiseTextLeft = 120;
constexpr i32 kEchoY = 120;
constexpr i32 kNoiseLinePitch = 20;
constexpr i32 kAnalogCalibratedX = 10;
constexpr i32 kAnalogCalibratedY = 450;
constexpr i32 kListFont = 14;
constexpr i32 kListLeft = 10;
// Below the echo read-outs and the duty slider, so that none covers another.
constexpr i32 kListTop = 240;
constexpr i32 kListPitch = 15;

// Indexed by the steps' frequency index, so the order must stay that of kOrder and of the rows of
// limits_.
constexpr tTextId kFrequencyNames[kSonarTestFrequencyCount] = {kTextSonarTest200, kTextSonarTest50, kTextSonarTest83,
                                                               kTextSonarTest455, kTextSonarTest800};

// The frequency index is used directly as the product feature number, so the two numberings have
// to agree for indices 0 to 4.
bool FrequencySupported(i32 frequency) { return HasProductFeature(frequency); }

} // namespace

tWndSonarTest::tWndSonarTest(const tWindowMaking& making)
    : tWindow(making.identity, 0, Pack(kScreenSize, kScreenSize), 0, 0, making.ownerLock, making.surface,
              making.factory, 0),
      echoAverage_(i32(kEchoSamples), kEchoScale) {
    // Without tuning parameters the window stays in test mode and testPage_ stays empty.
    if (const auto* tuning = ParametersOf<tSonarTuningParameters>(making.parameters)) {
        tuningMode_ = true;
        testPage_ = tuning->testPage;
    }
    for (u32 id : kListenedEvents) ListenTo(id);
}

tWndSonarTest::~tWndSonarTest() = default;

void tWndSonarTest::CreateControls() { BuildControls(); }

// Adds the controls in the order of the kSonarTest control indices, since the rest of the window
// looks them up by those numbers. The first control that can't be added ends the build, so that no
// later one is added out of its place.
void tWndSonarTest::BuildControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    struct tEditPlace {
        i16 x, y;
        u16 w;
        tTextId caption;
    };
    const tEditPlace edits[] = {
        {kLeft, kFirstRow, kFullWidth, kTextSonarTestDigitalDepth},
        {kLeft, kFirstRow + kRowPitch, kHalfWidth, kTextSonarTestTemp1},
        {kRightColumn, kFirstRow + kRowPitch, kHalfWidth, kTextSonarTestTemp2},
        {kLeft, kFirstRow + 2 * kRowPitch, kHalfWidth, kTextSonarTestWaterSpeed},
        {kRightColumn, kFirstRow + 2 * kRowPitch, kHalfWidth, kTextSonarTestVoltage},
    };
    for (const tEditPlace& e : edits) {
        // Controls are placed in screen coordinates, hence the window's own x and y are added to
        // each position.
        tTextEdit* edit = new tTextEdit({i16(x + e.x), i16(y + e.y)}, {e.w, kRowHeight}, s, nullptr, 1);
        if (AddControl(edit) < 0) return;
        edit->SetText(TextString(language, e.caption), 0);
        edit->SetCaptionWidth(kCaptionPercent);
    }
    tSlider* duty = new tSlider({i16(x + kLeft), i16(y + kFirstRow + 3 * kRowPitch)}, {kFullWidth, kRowHeight}, s,
                                TextString(language, kTextSonarTestDutyAdjust), kDutyTrackWidth);
    if (AddControl(duty) < 0) return;
    for (i32 i = 0; i < 2; ++i) {
        // The labels take rows 4 and 5, at 240 and 280 below the window's top, and follow the
        // slider as indices 6 and 7.
        tLabel* label = new tLabel({i16(x + kLeft), i16(y + kFirstRow + (4 + i) * kRowPitch)}, {kFullWidth, kLabelHeight}, s);
        if (AddControl(label) < 0) return;
        label->SetText(TextString(language, i == 0 ? kTextSonarTestSwitchLines : kTextSonarTestLinesDisabled), 0);
    }
    // Up, down, left, right; a control naming itself has no neighbour there.
    SetRectEntry(kSonarTestDepthEdit, 5, 1, 0, 0);
    SetRectEntry(kSonarTestTemp1Edit, 0, 3, 1, 2);
    SetRectEntry(kSonarTestTemp2Edit, 0, 4, 1, 2);
    SetRectEntry(kSonarTestSpeedEdit, 1, 5, 3, 4);
    SetRectEntry(kSonarTestVoltageEdit, 2, 5, 3, 4);
    // Down from the slider leads back to the depth field, whose up neighbour is the slider, so
    // vertical movement runs in a ring.
    SetRectEntry(kSonarTestDutySlider, 3, 0, 5, 5);
}

void tWndSonarTest::OnOpen() {
    ResetTest();
    // Nothing else asks for the keys' repeat.
    SetupKeyRepeat();
}

// Brings the window to its starting state; the mode and test page set by the constructor are kept.
void tWndSonarTest::ResetTest() {
    stepIndex_ = 0;
    frequencyIndex_ = 0;
    channel_ = 0;
    adjustMode_ = false;
    adjustOffset_ = 0;
    adjustCount_ = 1;
    std::fill(std::begin(samples_), std::end(samples_), u8(0));
    readings_ = {};
    steps_ = BuildSonarTestSteps(&FrequencySupported);
    // Needs the table built just above. Entry 0 itself is looked at first; a model without
    // frequency 0 but with frequency 1 starts at index 1, and one with no supported frequency gets
    // -1, which HasSteps reports as false.
    stepIndex_ = FindSupportedStep(steps_, 0, 1, true);
    // Read into a zeroed u16 array, then widened one by one, as limits_ holds i32.
    u16 limits[kSonarTestFrequencyCount][kSonarTestLimitColumns] = {};
    GetSonarTestLimits(limits);
    for (u32 f = 0; f < kSonarTestFrequencyCount; ++f)
        for (i32 c = 0; c < kSonarTestLimitColumns; ++c) limits_[f][c] = limits[f][c];
    readoutsShown_ = false;
    digitalTestPending_ = false;
    digitalTestArmedAt_ = 0;
    testModel_ = {GetProductSonarVariant(), GetProductOptionLevel(), 4, 4};
    // With a supported step the title comes from applying that step, so the plain title is set
    // only when there is none.
    if (!HasSteps()) title = TextString(language, kTextSonarTestPlainTitle);
}

void tWndSonarTest::OnGroupEvent() {
    // Comes before the early return because the read-outs are updated on broadcasts even when the
    // model has no steps, and they format with units_.
    LoadUnitsSettings(units_);
    if (!HasSteps()) return;
    if (tSlider* duty = static_cast<tSlider*>(Control(kSonarTestDutySlider))) {
        // The range lets a limit go up to 240 percent, beyond the 100 that groups without a limit
        // ping with.
        duty->SetRange(0, kMaxDuty);
        duty->SetStep(1);
    }
    ApplyStep();
}

void tWndSonarTest::SetupKeyRepeat() {
    tWindowRequests* r = WindowRequests();
    if (!r) return;
    // Holding Left or Right repeats every 200 ms, so a value can be run up or down without
    // pressing again and again.
    r->SetKeyRepeat(Identity(), kWindowKeyLeft, 1, kSideKeyRepeatMs);
    r->SetKeyRepeat(Identity(), kWindowKeyRight, 1, kSideKeyRepeatMs);
}

// Without steps the id is kUnsupportedStep, which falls into kNone, so callers needn't check the
// index first.
tSonarTestGroup tWndSonarTest::CurrentGroup() const { return SonarTestGroupOf(CurrentStepId()); }

bool tWndSonarTest::Digital() const { return CurrentGroup() == tSonarTestGroup::kDigital; }

tString tWndSonarTest::FrequencyName(u32 frequency) const {
    // An index outside the table shows the name of frequency 0.
    return TextString(language, kFrequencyNames[frequency < kSonarTestFrequencyCount ? frequency : 0]);
}

void tWndSonarTest::Draw() {
    if (!HasSteps()) return;
    tGraphicStream& s = *Stream();
    // The delay is checked only here, so the test runs on the first redraw at least 1000 ms after
    // arming. The difference stays right when the 32-bit clock wraps: armed at 0xFFFFFF00 and
    // drawn at 0x300, it is 1024.
    if (digitalTestPending_ && i32(ClockMilliseconds() - digitalTestArmedAt_) >= kDigitalTestDelayMs) {
        // Cleared before the test runs, so a redraw caused by its error box doesn't start it
        // again.
        digitalTestPending_ = false;
        RunDigitalTestNow();
    }
    const tSonarTestGroup group = CurrentGroup();
    // Colours and fonts set from here on are undone by RestoreState at the end; an early return in
    // between would leave the state saved.
    s.SaveState();
    if (group == tSonarTestGroup::kTuning) {
        u32 preset = 0;
        // Record 108 names the preset, and that preset's record 7 supplies the range end the noise
        // screen is drawn with.
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 r7;
        tInterfaceSonar::GetRecord7(preset, &r7);
        DrawNoiseScreen(s, x, y, samples_, r7.rangeEnd, echoAverage_);
        tSonarNoiseValues noise[2];
        ReadSonarNoiseValues(noise);
        // The mask keeps the index within the two entries, whatever the channel number.
        const tSonarNoiseValues& mine = noise[channel_ & 1];
        s.SetSchemeColor(kSlotText, kColorText);
        s.SetSchemeColor(kSlotTextHalo, kColorPaper);
        s.SetFont(LayoutMetrics().dialogFont);
        const struct {
            tTextId label;
            tString value;
        } lines[] = {
            {kTextSonarTestEcho, tString(echoAverage_.Mean(), false)},
            {kTextSonarTestNoise, tString(f64(mine.noiseAverage), 2)},
            {kTextSonarTestMaxNoise, tString(mine.maxNoise, false)},
        };
        i32 lineY = y + kEchoY;
        for (const auto& line : lines) {
            tString text = TextString(language, line.label);
            text += line.value;
            s.DrawText(x + kNoiseTextLeft, lineY, kTextHalo, 0, text);
            lineY += kNoiseLinePitch;
        }
    } else if (SonarTestShowsChart(group)) {
        // While the handle is empty each redraw tries again, so a view that couldn't be made
        // earlier may still appear.
        if (!chartView_.Object()) MakeChartView(frequencyIndex_);
        tSonarChartSection section;
        // The rectangle's right and bottom edges are inclusive, hence the - 1.
        section.rect = tRect{x + kChartLeft, y + kChartTop, x + kChartLeft + kNoiseScreenWidth - 1,
                             y + kChartTop + kNoiseScreenHeight - 1};
        tInterfaceSonar().DrawChartSection(chartView_, section, s);
    } else if (analogTempCalibrated_ && GetProductSonarVariant() == 0) {
        // Of the groups with supported steps only the digital one gets here, and the note needs
        // both the calibrated flag and sonar variant 0.
        s.SetSchemeColor(kSlotText, kColorText);
        s.SetFont(LayoutMetrics().dialogFont);
        s.DrawText(x + kAnalogCalibratedX, y + kAnalogCalibratedY, 0, 0,
                   TextString(language, kTextSonarTestAnalogCalibrated));
    }
    if (readoutsShown_ && !Digital()) DrawReadoutList();
    // The shown controls stand on the window's face, not on the bars or the chart.
    s.SetSchemeColor(5, kColorWindowBack);
    // Has to follow the noise screen, chart and list, since the fill paints over whatever lies
    // under a control. Disabled controls get no patch, which leaves the picture whole where they
    // would stand.
    for (i32 i = 0; i < kSonarTestControlCount; ++i) {
        const tControl* c = Control(i);
        if (c && c->IsEnabled()) s.FillRect(c->left, c->top, c->right, c->bottom);
    }
    s.RestoreState();
}

void tWndSonarTest::DrawReadoutList() {
    // The depth finder's values both channels have; the lines no part of the sonar
    // computes stay out.
    tSonarNoiseValues noise[2];
    // Both channels are read at once; each line shows channel 0 first, then channel 1 after a
    // comma.
    ReadSonarNoiseValues(noise);
    const struct {
        const char* name;
        tString values[2];
    } lines[] = {
        {"NoiseCount = ", {tString(noise[0].smoothedNoise, false), tString(noise[1].smoothedNoise, false)}},
        {"NoiseAverage = ", {tString(f64(noise[0].noiseAverage), 2), tString(f64(noise[1].noiseAverage), 2)}},
        {"LastValidDepth = ", {tString(f64(noise[0].lastValidDepth), 2), tString(f64(noise[1].lastValidDepth), 2)}},
        {"Confidence = ", {tString(noise[0].confidence, false), tString(noise[1].confidence, false)}},
        {"MaxNoiseValue = ", {tString(noise[0].maxNoise, false), tString(noise[1].maxNoise, false)}},
    };
    tGraphicStream& s = *Stream();
    s.SetFont(kListFont);
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotTextHalo, kColorPaper);
    // Five lines at a pitch of 15 run from 240 to 300 below the window's top.
    i32 lineY = y + kListTop;
    for (const auto& line : lines) {
        tString text(line.name);
        text += line.values[0];
        text += tString(", ");
        text += line.values[1];
        s.DrawText(x + kListLeft, lineY, kTextHalo, 0, text);
        lineY += kListPitch;
    }
}

void tWndSonarTest::MakeChartView(u32 frequency) {
    tSonarChartViewRequest request;
    request.width = u16(kNoiseScreenWidth);
    request.height = u16(kNoiseScreenHeight);
    request.channel = channel_;
    request.frequency = u16(frequency);
    request.scaledFlag = 1;
    tHandle view;
    // Zero means success. The handle goes through a local, so a failed call leaves chartView_ as
    // it was.
    if (tInterfaceSonar().CreateChartView(request, &view) == 0) chartView_ = view;
}

// Nothing here keeps the new window, so the caller takes charge of it; the parameters inside
// `making` decide its mode.
tWindow* MakeSonarTestWindow(const tWindowMaking& making) { return new tWndSonarTest(making); }
