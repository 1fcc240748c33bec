// tWndSerialTest, window (1, 15): the factory test sequence's serial port test. It runs a
// loop-back test of the serial ports through the SerialServer (at opening, on Up or Down
// pressed and on Menu released) and, on a model without sonar, checks the supply voltage
// against the factory limits.
//
// A port line whose port is not tested is disabled: it shows " Passed" engraved. A
// command the serial command channel received is the evidence for port 0 (see Redraw).
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "factory/test_page/test_step_window.h"

inline constexpr tWindowIdentity kSerialTestWindow{1, 15};

// Control indices: the three port lines, the voltage line, the hint.
enum : i32 {
    kSerialTestPort0Line = 0,
    kSerialTestPort1Line = 1,
    kSerialTestPort2Line = 2,
    kSerialTestVoltageLine = 3,
    kSerialTestHintLine = 4,
    kSerialTestPortCount = 3,
};

// The supply is in specification strictly between these limits (hundredths of a volt).
inline constexpr i32 kSupplyLowerLimit = 1285;
inline constexpr i32 kSupplyUpperLimit = 1415;
inline bool SupplyInSpecification(i32 hundredths) {
    return hundredths > kSupplyLowerLimit && hundredths < kSupplyUpperLimit;
}
// The error box's text: the voltage in tenths of a volt, rounded half away from zero.
tString SupplyOutOfSpecificationText(u32 language, i32 hundredths);

class tWndSerialTest : public tTestStepWindow {
public:
    explicit tWndSerialTest(tWindow& parent);

    void CreateControls() override;
    // The port lines by the model's enables, the voltage check, then a test run.
    void OnOpen() override;
    // The port 0 evidence and the voltage read again, then the window.
    void Redraw() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;

    // Tests each enabled port and shows the results.
    void RunTest();

    // What the window shows and holds (tests).
    bool Passed() const { return passed_ != 0; }
    bool LineEnabled(i32 line) const;
    tString LineText(i32 line) const;

private:
    void SetLine(i32 line, const tString& text);
    void SetPortLine(i32 port, bool passed, i32 intoLine);
    void ShowVoltage(i32 hundredths, bool spaced);
    void ApplyCommandEvidence();

    u8 passed_ = 0;
};
