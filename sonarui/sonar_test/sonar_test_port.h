// What the sonar test window asks of the factory test sequence: the next test once the
// tuning form closes, and the sonar offset calibration requests. The Tests package
// installs its own port; until then the built-in one keeps the requests and lets the form
// only close.
#pragma once

#include "kernel/handle.h"
#include "kernel/types.h"
#include "windows/window/window_factory_port.h"

// The requests as the window last made them ("Calibrate": two calibration values;
// "Reset": the reset value).
struct tSonarCalibrationRequests {
    u8 calibrate = 0;
    u8 reset = 0;
    u32 frequency = 0;
    u16 calibrationValue[2] = {};
    u16 resetValue = 0;
};

// Ports are installed by pointer and never deleted through it: the destructor is not
// virtual, so the built-in port is a constant-initialised global with nothing to destroy.
class tSonarTestPort {
public:
    // The tuning form closed: the test page that opened it (empty when none did, as in
    // the TUNINGTEST start mode) goes on with its next test.
    virtual void NextTest(const tHandle& testPage) = 0;
    virtual void RequestCalibration(u32 frequency, u16 first, u16 second) = 0;
    virtual void RequestOffsetReset(u32 frequency, u16 value) = 0;

protected:
    ~tSonarTestPort() = default;
};

// The built-in port: it keeps the requests and does nothing on NextTest.
class tKeptSonarTestRequests : public tSonarTestPort {
public:
    void NextTest(const tHandle&) override {}
    void RequestCalibration(u32 frequency, u16 first, u16 second) override;
    void RequestOffsetReset(u32 frequency, u16 value) override;
    const tSonarCalibrationRequests& Requests() const { return requests_; }

private:
    tSonarCalibrationRequests requests_;
};

// The installed port (null: the built-in one).
void SetSonarTestPort(tSonarTestPort* port);
tSonarTestPort& SonarTestPort();
// The built-in port, for tests that read the kept requests.
tKeptSonarTestRequests& KeptSonarTestRequests();

// The tuning form's creation parameters: without them (1, 1005) opens in test mode.
class tSonarTuningParameters : public tWindowParameters {
public:
    static constexpr u32 kKind = kWindowParametersSonarTuning;
    u32 Kind() const override { return kKind; }
    tHandle testPage; // the test page that opened the form; empty for none
};
