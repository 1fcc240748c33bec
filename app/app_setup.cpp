#include "app/app_setup.h"

#include "app/initializers.h"
#include "app/package_table.h"
#include "kernel/interrupt.h"
#include "services/alarms/alarms_package.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"

tUnitLink MakeUnitLink() {
    tUnitLink link;
    link.interruptEnter = &InterruptEnter;
    link.interruptExit = &InterruptExit;
    link.keyDown = [](i32 key) { KeyServer().OnFrontEndKeyDown(u32(key)); };
    link.keyUp = [](i32 key) { KeyServer().OnFrontEndKeyUp(u32(key)); };
    link.shutDown = &PostGroupManagerShutDown;
    link.screenCopy = [] { GroupManager().RequestPowerDown(kScreenCopyRequest); };
    link.setTestMode = [](u32 mode) { GroupManager().SetTestMode(mode); };
    link.setAlarmsOn = &tPackageAlarms::SetAlarmsOn;
    return link;
}

tEmulatorSetup MakeEmulatorSetup() {
    tEmulatorSetup setup;
    setup.packages = kPackageTable;
    setup.packageCount = kPackageTableRows;
    setup.runInitializers = &RunGlobalInitializers;
    setup.link = MakeUnitLink();
    return setup;
}
