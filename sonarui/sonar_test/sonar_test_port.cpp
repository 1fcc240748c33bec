/*
 * Hands the sonar test window's requests to the port installed last, or to a constant-initialised
 * global that just stores them, so SonarTestPort gives a usable port before the first install and
 * after a null one.
 */
#include "sonarui/sonar_test/sonar_test_port.h"

namespace {
tSonarTestPort* gPort = nullptr;
constinit tKeptSonarTestRequests gKeptRequests;
} // namespace

void tKeptSonarTestRequests::RequestCalibration(u32 frequency, u16 first, u16 second) {
    requests_.calibrate = 1;
    requests_.frequency = frequency;
    requests_.calibrationValue[0] = first;
    requests_.calibrationValue[1] = second;
}

// Leaves the calibration flag and values alone, so both flags can be set at once; frequency is
// shared and holds the later call's value.
void tKeptSonarTestRequests::RequestOffsetReset(u32 frequency, u16 value) {
    requests_.frequency = frequency;
    requests_.reset = 1;
    requests_.resetValue = value;
}

void SetSonarTestPort(tSonarTestPort* port) { gPort = port; }
tSonarTestPort& SonarTestPort() { return gPort ? *gPort : static_cast<tSonarTestPort&>(KeptSonarTestRequests()); }
tKeptSonarTestRequests& KeptSonarTestRequests() { return gKeptRequests; }
