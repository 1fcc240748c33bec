#include "app/initializers.h"

#include "app/host_file_ports.h"
#include "controls/masked_edit/char_sets.h"
#include "graphics/graphics_globals.h"
#include "graphics/images/image_loader.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "host/host_globals.h"
#include "host/startup/executable_name.h"
#include "kernel/component_server.h"
#include "kernel/kernel_globals.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "lib/lib_globals.h"
#include "systemui/about/about_box.h"
#include "systemui/service_window_classes.h"
#include "factory/start_modes/start_modes.h"
#include "factory/tests_package/tests_package.h"
#include "sonar/fish/fish_alarm_switch.h"
#include "sonar/package/sonar_package.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/menus/sonar_menu_rows.h"
#include "sonarui/sonar_window_classes.h"
#include "services/data/data_values.h"
#include "services/alarms/alarms_package.h"
#include "services/audio/audio_engine.h"
#include "services/audio/audio_ties.h"
#include "host/identity/board.h"
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/group_manager_timers.h"
#include "services/event_generator/settings_menu_ties.h"
#include "services/event_generator/window_listeners.h"
#include "services/demo_mode/demo_mode.h"
#include "services/overlay/overlay_data_task.h"
#include "services/overlay/overlay_hooks.h"
#include "services/overlay/overlay_show_row.h"
#include "services/overlay/overlay_state.h"
#include "services/services_globals.h"
#include "services/sonar_log/sonar_log_recorder.h"
#include "storage/devices/device_kinds.h"
#include "storage/fat_device/fat_device.h"
#include "storage/settings/interface_data_storage.h"
#include "storage/storage_globals.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/key_server/key_server.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/window_menu.h"
#include "windows/keyboard/keyboard.h"
#include "windows/settings_menus/settings_menu_hooks.h"
#include "windows/settings_menus/settings_menus.h"
#include "windows/mode_server/page_registry.h"
#include "windows/page_chooser/page_chooser_flags.h"
#include "windows/window/window_layer.h"
#include "windows/window_factory/window_factory_servers.h"

namespace {

// The unit's global objects in eleven groups, built in this order on the main thread
// before any thread of the unit exists. Every other global of the unit is constant-
// initialised and needs no entry. An object may stand earlier than its group when a
// constructor or entry before it uses it; group 11 only has to exist before start-up.
// Objects with a destructor register it as they are built (RunGlobalDestructors).
const tInitializer kInitializers[] = {
    // Ahead of the groups. The real clock first, so that "milliseconds since start" counts
    // from here for every reader. The executable's name is built by start-up as it records
    // argv[0] (this entry then leaves it alone), because storage's entries derive the
    // ".dat" path from it.
    {"real clock", &BuildRealClock},
    {"executable name", &BuildExecutableName},

    // Group 1: the objects of the events, alarms and sound packages that come first: the
    // Audio engine (its state; the wave output's ring is constant-initialised and reset
    // with it).
    {"Audio engine", &BuildAudioEngine},

    // Group 2: the ComponentServer's registry with its 40 type lists, mutex and subscriber
    // lists; its lookup hook is installed with it.
    {"component registry", &BuildComponentRegistry},

    // Group 3: the small images of the controls. They need the image groups, the embedded
    // fonts and the graphics server that registers their scheme hook, so those three stand
    // here rather than in group 7. They are here before any package runs, so that every
    // control draws from the start; the window factory loads them again (in place) when
    // the Graphics package is ready.
    {"embedded fonts", &BuildEmbeddedFonts},
    {"image groups", &BuildImageGroups},
    {"graphics server", [] { BuildGraphicsServer(); GraphicsServer().Reset(); }},
    {"control images", [] { (void)LoadBuiltInImages(); }},

    // Group 4: the character sets of the masked edits, a string per language and field
    // kind.
    {"masked edit character sets", &BuildMaskCharSets},

    // Group 5: storage. The host file table, the image file system, the settings image and
    // the settings store over it, configured to the ".dat" file beside the executable
    // (loaded on first use); the in-memory records the store replaces; the file-system
    // lock before the devices and the Flash server that take it; the device kinds; the
    // block cache (built by the Flash server's entry); the ATA read-ahead and the chart
    // library adapter's mutex.
    {"host file table", &BuildHostFileTable},
    {"host image file system", &BuildHostImageFileSystem},
    {"settings records in memory", &BuildRamSettingsRecords},
    {"settings flash image", &BuildSettingsImage},
    {"settings store", &BuildSettingsStore},
    {"settings storage", [] { ConfigureSettingsStorage(ExeSiblingPath(".dat").c_str()); }},
    {"file-system lock", &BuildFileSystemLock},
    {"drive sources", &BuildDriveSources},
    {"device kind table", &BuildDeviceKindTable},
    {"storage device kinds", &RegisterStorageDeviceKinds},
    {"FAT device kinds", &RegisterFatDeviceKinds},
    {"Flash server", &BuildFlashServer},
    {"ATA read-ahead", &BuildAtaReadAhead},
    {"chart-library adapter mutex", &BuildChartAdapterMutex},
    // The EventGenerator server (its own state as before start-up, also when a unit is
    // booted again in one process); its broadcasts ask the GroupManager for redraws, and
    // it reads the supply the board measures.
    {"EventGenerator server", [] {
         BuildEventGeneratorServer();
         EventGenerator().Reset();
         tEventGeneratorHooks hooks;
         hooks.storeDataValue = &StoreEventGeneratorDataValue;
         hooks.readSupplyVoltage = [] { return i32(tTestsServer::SupplyVoltage()); };
         hooks.requestRedraw = [](u32 scope) {
             tMessageRef<tMsgGMRequestRedraw> redraw;
             if (NewMessage(redraw, scope)) tMailboxRegistry::Post(GroupManager().Mailbox(), redraw, kPostTimeoutMs);
         };
         SetEventGeneratorHooks(hooks);
     }},
    // The data values registry (its mutex), empty at every boot.
    {"data values", &BuildDataValues},
    // Demo mode and the sonar log recorder join the EventGenerator's hooks.
    {"demo mode", &InstallDemoMode},
    {"sonar log recorder", &InstallSonarLogRecorder},
    // XML files are read through the host file table.
    {"XML file access", &InstallHostXmlFileAccess},

    // Group 6: the images of the windows, menus, services and sonar views: none yet.

    // Group 7: graphics and windows (the graphics server stands in group 3). The window
    // layer's values (adjust mode, layout metrics, stored error codes, language, hooks,
    // requests and factory) are constant-initialised; their entry puts them back to that
    // start, so that a unit booted again in one process does not inherit the last one's.
    // The GroupManager singleton (tPackageGroupManager) and the KeyServer are constant-
    // initialised too, with no constructor work: their entries set what joins them to the
    // packages above them. The GroupManager's hooks start empty and its power-off is the
    // Tests package's sequence; its timers are the EventGenerator's delayed call-backs
    // (the server stands in group 5); the KeyServer's listener list is cleared; windows
    // with event ids join the EventGenerator's listeners.
    {"window layer", &ResetWindowLayer},
    {"GroupManager", [] {
         SetGroupManagerHooks({});
         tPackageGroupManager::SetPowerOffRoutine(&tTestsServer::PowerOff);
     }},
    {"GroupManager timers", &InstallGroupManagerTimers},
    // The GroupManager's key beep and key flutter are the Audio package's.
    {"Audio key sounds", &InstallAudioKeySounds},
    {"KeyServer listeners", [] { KeyServer().ResetForTests(); }},
    {"EventGenerator window listeners", &InstallWindowListeners},
    // Text edits open the on-screen keyboard through the keyboard port.
    {"on-screen keyboard", &InstallWindowKeyboard},
    // The Alarms package: its switch on, no alarm active, sounding through the Audio
    // package; Exit on an alarm window acknowledges the top alarm.
    {"Alarms package", &ResetAlarms},

    // Group 8: menus and modes (menu records, menu state, page registry) and the
    // SerialServer object. The menu records' bound callbacks and added rows start empty
    // (their owners bind them in entries after this one); the menu state, and the window
    // hook through which MENU opens a window's menu.
    {"menu records", &ResetMenuRegistrations},
    {"menu state", [] {
         BuildMenuState();
         InstallWindowMenuHook();
     }},
    // The settings menus' actions bound to the records, and the hooks through which they
    // reach the EventGenerator (the sonar's reset stays empty until the sonar installs it).
    {"settings menus", [] {
         SetSettingsMenuHooks({});
         InstallSettingsMenus();
         InstallEventGeneratorSettingsMenuHooks();
     }},
    // The sonar windows' rows (Range, Frequency, Split zoom ...) and the sonar's records
    // in the settings menus.
    {"sonar menu rows", &InstallSonarMenuRows},
    // The "Show" row of the overlay data menu, over record 153.
    {"overlay Show row", &InstallOverlayShowRow},
    // "Mute audio" toggles the Audio package's sound byte.
    {"Mute audio", &InstallMuteAudioRow},
    // "About" shows the software's identity in a box.
    {"About entry", &InstallAboutEntry},
    // The page registry starts empty (the GroupManager fills it); the page chooser's
    // pane and service flags start clear.
    {"page registry", [] {
         BuildPageRegistry();
         ResetPageChooserFlags();
     }},
    // The SerialServer object, with the serial command channel's flag clear.
    {"SerialServer", &BuildSerialServer},

    // Group 9: sonar and tests. The sonar server (with its replay object); the sonar's
    // hand-overs of its settings records and its hooks in the GroupManager (standby, the
    // simulation flag), the settings menus (Restore defaults' channel reset) and demo
    // mode (record 8), each table's other hooks kept. The EventGenerator's sonar source
    // joins the EventGenerator's hooks (set afresh by the EventGenerator server's entry).
    // The Tests server is constant-initialised: its entry builds its lock and voltage
    // average, resets its fields and joins the GroupManager's hooks (the battery box and
    // burn-in mode).
    {"sonar server", &BuildSonarServer},
    {"sonar hooks", &InstallSonarHooks},
    {"sonar source", &InstallSonarSource},
    // Record 9 reaches the sonar server through the EventGenerator's setter; the alarm
    // menu's "Fish" row toggles the fish alarm bit of it.
    {"fish alarm switch", &InstallFishAlarmSwitch},
    {"Tests server", [] {
         BuildTestsServer();
         InstallTestsGroupManagerHooks();
     }},

    // Group 10: the window factory servers (the first one, active, is the one the
    // GroupManager creates windows through), data values and device entries.
    {"window factory servers", &BuildWindowFactoryServers},
    {"sonar window classes", &InstallSonarWindowClasses},
    {"service window classes", &InstallServiceWindowClasses},
    // The factory start modes: the test page alone (TEST, record 154), the display test
    // (LCDTEST) or the sonar tuning form (TUNINGTEST) over the first page.
    {"start modes", &InstallStartModes},
    // The overlay module's switch and flags, its sonar-side hooks (empty until the sonar
    // installs them) and the "Overlay Data" task's mailbox and last result.
    {"overlays", [] {
         ResetOverlayState();
         SetOverlayHooks({});
         ResetOverlayDataTask();
     }},

    // Group 11: the host platform. The COM port object with its empty port slots (and its
    // poll hook), the CPU token that stands for the context switch, the system timer's
    // thread handle, the Idle task's event group, the exit flag power-off sets, the
    // clipboard helper's state, the virtual clock and the screen buffer with its lock.
    // The kernel lock, the mailbox registry and the task and timer lists are constant-
    // initialised.
    {"COM ports", &BuildSerial},
    {"CPU token", &BuildCpuToken},
    {"system timer thread", &BuildTimerThread},
    {"idle event group", &BuildIdleGroup},
    {"host exit flag", &BuildExitFlag},
    {"clipboard service", &BuildClipboardService},
    {"virtual clock", &BuildVirtualClock},
    {"screen buffer", &CreateScreenBuffer},
};

} // namespace

const tInitializer* GlobalInitializers(int* count) {
    *count = int(sizeof kInitializers / sizeof kInitializers[0]);
    return kInitializers;
}

void RunGlobalInitializers() {
    for (const tInitializer& i : kInitializers) i.run();
}
