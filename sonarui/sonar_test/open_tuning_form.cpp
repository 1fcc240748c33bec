#include "sonarui/sonar_test/open_tuning_form.h"

#include "sonarui/sonar_test/sonar_test_port.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {

void OpenInTuningStartMode() {
    // Posted rather than made here: the first page finishes its activation and redraw
    // request first, so the form lies over it.
    if (GroupManager().StartMode() == kTuningStartMode) OpenSonarTuningForm(tHandle());
}

} // namespace

void OpenSonarTuningForm(const tHandle& testPage) {
    tSonarTuningParameters* parameters = new tSonarTuningParameters;
    if (!parameters) return;
    parameters->testPage = testPage;
    tInterfaceGroupManager().OpenWindow(kSonarTestWindow, tWindowParamsRef(parameters));
}

void InstallTuningStartMode() {
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.firstPageOpened = &OpenInTuningStartMode;
    SetGroupManagerHooks(hooks);
}
