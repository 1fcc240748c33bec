/*
 * Ties the sonar tuning form to the test sequence through a port object that receives the form's
 * requests. The port is installed before the form opens, so a request finds it in place. Requests
 * are left as words and flag bytes in the Tests server.
 */
#include "factory/test_page/sonar_test_step.h"

#include "factory/test_page/test_page.h"
#include "factory/tests_package/tests_package.h"
#include "sonarui/sonar_test/open_tuning_form.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window_factory_port.h"

namespace {

class tTestsSonarPort final : public tSonarTestPort {
public:
    void NextTest(const tHandle& testPage) override { NextTestOf(WindowOfHandle(testPage)); }

    // The three words go in before the byte, so whoever sees the byte set finds this request's
    // values.
    void RequestCalibration(u32 frequency, u16 first, u16 second) override {
        tTestsServer::SetSonarTestWord(kSonarTestFrequencyWord, frequency);
        tTestsServer::SetSonarTestWord(kSonarTestFirstValueWord, first);
        tTestsServer::SetSonarTestWord(kSonarTestSecondValueWord, second);
        tTestsServer::SetSonarTestByte(kSonarTestCalibrateByte, 1);
    }

    void RequestOffsetReset(u32 frequency, u16 value) override {
        tTestsServer::SetSonarTestWord(kSonarTestFrequencyWord, frequency);
        tTestsServer::SetSonarTestWord(kSonarTestResetValueWord, value);
        tTestsServer::SetSonarTestByte(kSonarTestResetByte, 1);
    }
};

// Built at compile time, so the port can be installed however early in start-up.
constinit tTestsSonarPort gTestsSonarPort;

} // namespace

void InstallTestsSonarPort() { SetSonarTestPort(&gTestsSonarPort); }

bool OpenSonarTestStep(tWndTestPage& page) {
    InstallTestsSonarPort();
    // The form keeps the page through the stack's own handle of it (the page runs its
    // steps on the GroupManager task, which alone reaches the stack).
    tHandle self;
    // Without a core the handle stays as default-built, and the form is opened with that.
    if (tGroupManagerCore* core = GroupManager().Core()) self = core->HandleOf(page);
    OpenSonarTuningForm(self);
    return true;
}
