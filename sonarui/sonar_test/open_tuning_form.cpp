/*
 * Opens the sonar test window through the group manager, with heap-allocated tuning parameters
 * that carry the test page's handle.
 */
#include "sonarui/sonar_test/open_tuning_form.h"

#include "sonarui/sonar_test/sonar_test_port.h"
#include "windows/group_manager/interface_group_manager.h"

void OpenSonarTuningForm(const tHandle& testPage) {
    tSonarTuningParameters* parameters = new tSonarTuningParameters;
    if (!parameters) return;
    parameters->testPage = testPage;
    tInterfaceGroupManager().OpenWindow(kSonarTestWindow, tWindowParamsRef(parameters));
}
