/*
 * Tests the serial ports and shows one result line per port, with a supply voltage line below.
 * OnOpen presets the port lines, checks the voltage on models without sonar and starts RunTest,
 * which the Up, Down and Menu keys can repeat. RunTest can only clear passed_; it is set in
 * ApplyCommandEvidence, reached from Redraw once a command has been received since the last run.
 * The controls' active flags record which ports are tested, and the line texts serve as stored
 * results.
 */
#include "factory/serial_test/serial_test_window.h"

#include "controls/labels/label.h"
#include "graphics/interface/interface_graphics.h"
#include "host/identity/board.h"
#include "host/identity/model.h"
#include "kernel/trace.h"
#include "lib/math/math_round.h"
#include "lib/text/text_table.h"
#include "factory/test_page/test_step_window.h"
#include "factory/test_page/test_steps.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/package_event_generator.h"
#include "services/serial/package_serial_server.h"
#include "windows/popup_box/popup_box.h"

namespace {

// The hint centred under the title, the port and voltage lines below it.
constexpr i16 kHintTop = 60;

constexpr tTextId kPortNames[kSerialTestPortCount] = {kTextSerialTestPort0, kTextSerialTestPort1,
                                                      kTextSerialTestPort2};

// Whether each port is tested: the model's serial test for port 0, the board's queries
// for ports 1 and 2.
bool PortTested(i32 port) {
    switch (port) {
    case 0: return IsSerialTestEnabled();
    case 1: return ReturnTrue();
    default: return ReturnFalse();
    }
}

bool HasNoSonar() {
    return GetModelCapabilityByte(0) == 0;
}

} // namespace

// Hundredths are divided by 10 and rounded, so 1284 becomes 128.4 and the text ends in 128,
// meaning 12.8 volts.
tString SupplyOutOfSpecificationText(u32 language, i32 hundredths) {
    tString text = TextString(language, kTextSerialTestVoltageOutOfSpec);
    text.AppendInt(RoundToInt(f64(hundredths) / 10.0));
    return text;
}

tWndSerialTest::tWndSerialTest(tWindow& parent) : tTestStepWindow(parent, kSerialTestWindow) {}

void tWndSerialTest::CreateControls() {
    // The order of adding sets the control indices, so the ports come first, then the voltage
    // line, then the hint, as the enum in the header expects.
    for (i32 port = 0; port < kSerialTestPortCount; ++port)
        if (!AddTextLine(StepLineTop(port), TextString(language, kPortNames[port]))) return;
    if (!AddTextLine(StepLineTop(kSerialTestVoltageLine),
                     TextString(language, kTextSerialTestVoltage)))
        return;
    if (tLabel* hint = AddTextLine(kHintTop, TextString(language, kTextSerialTestHint)))
        hint->alignment = kLabelTopCentre;
}

void tWndSerialTest::OnOpen() {
    title = TextString(language, kTextSerialTestTitle);
    passed_ = 0;
    for (i32 port = 0; port < kSerialTestPortCount; ++port) {
        const bool tested = PortTested(port);
        // RunTest and ApplyCommandEvidence later read this flag through LineEnabled instead of
        // asking PortTested again.
        if (tControl* line = Control(port)) line->active = tested ? 1 : 0;
        // A tested port fails until a run shows otherwise.
        SetPortLine(port, !tested, port);
    }
    if (HasNoSonar()) {
        const i32 hundredths = EventGenerator().SupplyVoltage();
        ShowVoltage(hundredths, true);
        // The limits themselves are out of specification: 1285 opens the error box, 1286 does not.
        if (!SupplyInSpecification(hundredths)) {
            tPopupBoxTexts texts;
            texts.labels[0] = TextString(language, kTextPopupOk);
            tWndPopupBox::Open(*this, TextString(language, kTextDialogError),
                               SupplyOutOfSpecificationText(language, hundredths), kPopupErrorIcon,
                               texts);
            passed_ = 0;
        }
    }
    // Run last, since it relies on the active flags set above.
    RunTest();
}

void tWndSerialTest::RunTest() {
    // Cleared before the ports are tested, so that a command received before this run cannot count
    // as evidence for it.
    tPackageEventGenerator::SetSerialCommandReceived(false);
    for (i32 port = 0; port < kSerialTestPortCount; ++port) {
        // A disabled line keeps the passed text that OnOpen gave it.
        if (!LineEnabled(port)) continue;
        // TestPort reports success as 0.
        const bool ok = tPackageSerialServer::TestPort(u32(port)) == 0;
        DbgPrintf(ok ? "SerPort %i: Passed" : "SerPort %i: Failed", port);
        SetPortLine(port, ok, port);
        // A good result does not set passed_, because the loop-back alone does not pass the whole
        // test.
        if (!ok) passed_ = 0;
    }
    RequestRedrawAll();
}

void tWndSerialTest::Redraw() {
    // Handled before the base class draws, so changed lines appear in this same redraw. Once
    // passed_ is set the lines are left alone until a failing run clears it.
    if (passed_ == 0 && tPackageEventGenerator::SerialCommandReceived()) ApplyCommandEvidence();
    if (HasNoSonar()) ShowVoltage(EventGenerator().SupplyVoltage(), false);
    tWindow::Redraw();
}

// A command received on the command channel shows that port 0 works: the test counts as
// passed when port 1 is not tested or port 0's own line passed, and "Port 0 Passed" goes
// into the port 1 line (the port 0 line when port 1 is not tested).
void tWndSerialTest::ApplyCommandEvidence() {
    // This must be built exactly as SetPortLine builds its text, since the comparison below reads
    // port 0's result back from the line on screen.
    const tString port0Passed =
        TextString(language, kTextSerialTestPort0) + TextString(language, kTextSerialTestPassed);
    if (!LineEnabled(kSerialTestPort1Line) || LineText(kSerialTestPort0Line) == port0Passed)
        passed_ = 1;
    SetPortLine(0, true,
                LineEnabled(kSerialTestPort1Line) ? kSerialTestPort1Line : kSerialTestPort0Line);
}

// The port whose name is shown and the line that receives it are separate, because port 0's result
// may be written into port 1's line.
void tWndSerialTest::SetPortLine(i32 port, bool passed, i32 intoLine) {
    SetLine(intoLine,
            TextString(language, kPortNames[port]) +
                TextString(language, passed ? kTextSerialTestPassed : kTextSerialTestFailed));
}

// The value is shown in volts with two decimals: 1300 hundredths gives 13.00. The opening call
// asks for the extra space, the redraws do not.
void tWndSerialTest::ShowVoltage(i32 hundredths, bool spaced) {
    tString text = TextString(language, kTextSerialTestVoltage);
    if (spaced) text.Append(' ');
    SetLine(kSerialTestVoltageLine, text + tString(f64(hundredths) / 100.0, 2));
}

void tWndSerialTest::SetLine(i32 line, const tString& text) {
    // A line may be missing when CreateControls stopped early; its text is then dropped.
    if (tControl* control = Control(line)) control->SetText(text, 0);
}

bool tWndSerialTest::LineEnabled(i32 line) const {
    const tControl* control = Control(line);
    return control && control->active != 0;
}

tString tWndSerialTest::LineText(i32 line) const {
    const tControl* control = Control(line);
    return control ? control->text : tString();
}

void tWndSerialTest::OnUpKey(u8 pressed) {
    if (pressed) RunTest();
}

void tWndSerialTest::OnDownKey(u8 pressed) {
    if (pressed) RunTest();
}

void tWndSerialTest::OnMenuKey(u8 pressed) {
    if (!pressed) RunTest();
}

void tWndSerialTest::OnZoomOutKey(u8 pressed) {
    if (!pressed) tInterfaceGraphics().ToggleInvert();
}

bool OpenSerialTestStep(tWndTestPage& page) {
    return OpenStepWindow<tWndSerialTest>(page);
}
