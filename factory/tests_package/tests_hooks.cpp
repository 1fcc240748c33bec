// What the GroupManager asks the Tests package: the status bar's battery box and whether
// the unit is in burn-in mode (record 97).
#include "factory/tests_package/tests_state.h"

#include "windows/group_manager/group_manager_hooks.h"

namespace {

// A query only: a missing record is not written back here, so that a normal start
// leaves the settings image as it found it.
bool BurnInMode() {
    u8 stored = 0;
    return TestsState().record97 != 0 || (ReadStoredFlag(kBurnInRecord, &stored) && stored != 0);
}

} // namespace

void InstallTestsGroupManagerHooks() {
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.batteryState = &tTestsServer::BatteryState;
    hooks.burnInMode = &BurnInMode;
    SetGroupManagerHooks(hooks);
}
