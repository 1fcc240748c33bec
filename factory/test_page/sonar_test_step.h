// The test page's sonar step: the sonar test in its tuning form. The Tests package's port
// takes the form's requests: closing it goes on with the page's next test, and its offset
// calibration and reset requests land in the Tests server's sonar test bytes and words.
#pragma once

class tWndTestPage;

bool OpenSonarTestStep(tWndTestPage& page);

// The Tests package's port in place of the built-in one.
void InstallTestsSonarPort();

// Where the requests land.
enum : unsigned {
    kSonarTestCalibrateByte = 0, // set by a calibration request
    kSonarTestResetByte = 1,     // set by a reset request
    kSonarTestFrequencyWord = 0, // the frequency of the last request
    kSonarTestFirstValueWord = 1,
    kSonarTestSecondValueWord = 2,
    kSonarTestResetValueWord = 3,
};
