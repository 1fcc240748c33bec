/*
 * Gathers what start-up is handed: MakeEmulatorSetup fills one struct with the package table, the
 * initializer runner and the version text, and takes the front end's callbacks from MakeUnitLink.
 * Nothing starts here; the lambdas look up their server only when they are called.
 */
#include "app/app_setup.h"

#include "app/initializers.h"
#include "app/package_table.h"
#include "kernel/interrupt.h"
#include "factory/tests_package/tests_package.h"
#include "services/alarms/alarms_package.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"

#include <string>

tUnitLink MakeUnitLink() {
    tUnitLink link;
    link.interruptEnter = &InterruptEnter;
    link.interruptExit = &InterruptExit;
    link.keyDown = [](i32 key) { KeyServer().OnFrontEndKeyDown(u32(key)); };
    link.keyUp = [](i32 key) { KeyServer().OnFrontEndKeyUp(u32(key)); };
    link.shutDown = &PostGroupManagerShutDown;
    // The screen copy goes through the power-down request, told apart only by its argument.
    link.screenCopy = [] { GroupManager().RequestPowerDown(kScreenCopyRequest); };
    link.setTestMode = [](u32 mode) { GroupManager().SetTestMode(mode); };
    link.setAlarmsOn = &tPackageAlarms::SetAlarmsOn;
    return link;
}

namespace {

std::string VersionText(const tVersionTriple& v) {
    return std::to_string(v.part[0]) + "." + std::to_string(v.part[1]) + "." + std::to_string(v.part[2]);
}

} // namespace

tEmulatorSetup MakeEmulatorSetup() {
    tEmulatorSetup setup;
    setup.packages = kPackageTable;
    setup.packageCount = kPackageTableRows;
    setup.runInitializers = &RunGlobalInitializers;
    setup.link = MakeUnitLink();
    // Parts 1, 2, 3 and 4, 5, 6 would give "1.2.3 (VarnelOS 4.5.6)".
    setup.version = VersionText(kProductVersion) + " (VarnelOS " + VersionText(kSystemVersion) + ")";
    return setup;
}
