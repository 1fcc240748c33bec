#include "factory/start_modes/start_modes.h"

#include "factory/display_test/display_test_window.h"
#include "factory/test_page/test_page.h"
#include "factory/tests_package/tests_package.h"
#include "sonarui/sonar_test/open_tuning_form.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {

constexpr u32 kBurnInRecord = 97;

u32 StartModeInForce(u32 words) {
    u8 factoryTest = 0;
    tPackageTests::GetRecord154(&factoryTest);
    return factoryTest ? kFactoryTestStartMode : words;
}

bool StartModeWindow(u32 mode, tWindowIdentity* window) {
    if (mode != kFactoryTestStartMode) return false;
    // A unit that went through the factory test starts in burn-in next time, also when it
    // is switched off without a proper power-off.
    tPackageTests::SetRecord97(1);
    u32 record = kBurnInRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
    *window = kTestPageWindow;
    return true;
}

void OpenOverFirstPage() {
    // Posted rather than made here: the first page finishes its activation and redraw
    // request first, so the window lies over it.
    switch (GroupManager().StartMode()) {
    case kDisplayTestStartMode: tInterfaceGroupManager().OpenWindow(kDisplayTestWindow); break;
    case kTuningStartMode: OpenSonarTuningForm(tHandle()); break;
    default: break;
    }
}

} // namespace

void InstallStartModes() {
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.startModeInForce = &StartModeInForce;
    hooks.startModeWindow = &StartModeWindow;
    hooks.firstPageOpened = &OpenOverFirstPage;
    SetGroupManagerHooks(hooks);
}
