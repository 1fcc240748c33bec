#include "app/package_table.h"

#include "graphics/package/graphics_package.h"
#include "kernel/component_server.h"
#include "kernel/idle.h"
#include "factory/tests_package/tests_package.h"
#include "services/alarms/alarms_package.h"
#include "services/audio/audio_package.h"
#include "services/event_generator/event_generator_task.h"
#include "services/overlay/overlay_data_task.h"
#include "services/serial/serial_server.h"
#include "sonar/package/sonar_package.h"
#include "storage/settings/data_storage_task.h"
#include "storage/flash/flash_tasks.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"
#include "windows/menu_server/menu_server_entry.h"
#include "windows/mode_server/mode_server_package.h"

// Order matters: it is the order of start. Own tasks wait in the ready queue until the
// Initialization task (priority 250) blocks; only the ComponentServer (255) runs at once.
const tPackageRow kPackageTable[kPackageTableRows] = {
    //  priority  own task               task-less entry     stack  name
    {0, &IdleTask, nullptr, 3000, "Idle"},
    {255, &ComponentServerTask, nullptr, 800, "ComponentServer"},
    {210, &AudioTask, nullptr, 8192, "Audio"},
    {200, nullptr, &KeyServerEntry, 0, "KeyServer"},
    {190, &SonarTask, nullptr, 8192, "Sonar"},
    {70, nullptr, &TestsEntry, 0, "Tests"},
    {180, nullptr, &GraphicsEntry, 0, "Graphics"},
    {160, &DataStorageTaskMain, nullptr, 4608, "DataStorage"},
    {150, nullptr, &MenuServerEntry, 0, "MenuServer"},
    {150, nullptr, &ModeServerEntry, 0, "ModeServer"},
    {kFlashTaskPriority, &FlashTaskEntry, nullptr, kFlashTaskStack, "Flash"},
    {140, &EventGeneratorTask, nullptr, 12000, "EventGenerator"},
    {130, nullptr, &AlarmsEntry, 0, "Alarms"},
    {100, &GroupManagerTask, nullptr, 12000, "GroupManager"},
    {100, nullptr, &SerialServerEntry, 0, "SerialServer"},
    {kFlashProgrammerTaskPriority, &FlashProgrammerTaskEntry, nullptr, kFlashProgrammerTaskStack, "FlashProgrammer"},
    {50, &OverlayDataTask, nullptr, 4096, "Overlay Data"},
};
