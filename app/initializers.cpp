#include "app/initializers.h"

#include "app/host_file_ports.h"
#include "controls/masked_edit/char_sets.h"
#include "graphics/server/graphics_server.h"
#include "host/startup/executable_name.h"
#include "host/display/screen_buffer.h"
#include "service/tests_package.h"
#include "storage/devices/device_kinds.h"
#include "storage/fat_device/fat_device.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager.h"
#include "windows/key_server.h"

namespace {

const tInitializer kInitializers[] = {
    // Character sets of the masked edits: a string per language and field kind.
    {"masked edit character sets", &BuildMaskCharSets},
    // Graphics and windows: the GroupManager singleton (its power-off is the Tests
    // package's sequence), then the KeyServer's listener list, cleared.
    {"GroupManager", [] { tPackageGroupManager::SetPowerOffRoutine(&tTestsServer::PowerOff); }},
    {"KeyServer listeners", [] { KeyServer().ResetForTests(); }},
    // Host platform: the screen buffer and its lock.
    {"screen buffer", &CreateScreenBuffer},
    // Graphics: the server's start palette, schemes and flags, and the display options
    // not yet applied.
    {"graphics server", [] { GraphicsServer().Reset(); }},
    // Storage: the folder, drive, single-file and list device kinds for the slot table.
    {"storage device kinds", &RegisterStorageDeviceKinds},
    // Storage: card images, MMC cards and ATA drives, served by the FAT device.
    {"FAT device kinds", &RegisterFatDeviceKinds},
    // Storage: the settings live in the ".dat" image beside the executable (loaded on
    // first use).
    {"settings storage", [] { ConfigureSettingsStorage(ExeSiblingPath(".dat").c_str()); }},
    // Runtime library: XML files are read through the host file table.
    {"XML file access", &InstallHostXmlFileAccess},
};

} // namespace

const tInitializer* GlobalInitializers(int* count) {
    *count = int(sizeof kInitializers / sizeof kInitializers[0]);
    return kInitializers;
}

void RunGlobalInitializers() {
    for (const tInitializer& i : kInitializers) i.run();
}
