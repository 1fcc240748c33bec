// What the sonar installs: the settings records' hand-overs into the server, and its
// hooks in the GroupManager, the settings menus and demo mode.
#include "sonar/package/sonar_package.h"

#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "services/demo_mode/demo_mode.h"
#include "sonar/gain/automatic_sensitivity_hook.h"
#include "sonar/processing/interference_hook.h"
#include "sonar/server/sonar_server.h"
#include "sonar/server/sonar_simulation.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/settings_menus/settings_menu_hooks.h"

namespace {

// The record hooks run with the server mutex held by the accessor.

void SetReceiver(u32, const tSonarRecord5& value) { SonarServer().ApplyFrequencySettings(value); }

// Stores a channel's gain record and rebuilds the charts. An equal value returns early, which
// spares a needless rebuild, and the channel test keeps the index within the two records.
void SetChannelGain(const tSonarChannelKey& key, const tSonarRecord6& value) {
    tSonarServer& s = SonarServer();
    if (key.channel > 1 || s.record6[key.channel] == value) return;
    {
        // The kernel lock covers only the copy, so that code reading the record under that lock
        // sees it whole. The block ends before RebuildCharts to keep the long work outside the
        // lock.
        tKernelLockGuard tickSees;
        s.record6[key.channel] = value;
    }
    s.RebuildCharts();
}

void SetRange(u32, const tSonarRecord7& value) { SonarServer().ApplyRangeSettings(value); }

void SetRecord94(const tSonarChannelKey& key, const tSonarRecord94& value) {
    tSonarServer& s = SonarServer();
    if (key.channel > 1 || s.record94[key.channel] == value) return;
    s.record94[key.channel] = value;
    s.RebuildCharts();
}

// The limits and their changed flag are set under one kernel lock, so a reader holding it cannot
// see the flag with the old limits. There is no test for equality: storing the same limits raises
// the flag again.
void SetLimits(const tSonarRecord77& value) {
    tSonarServer& s = SonarServer();
    tKernelLockGuard tickSees;
    s.limits = value;
    s.limitsChanged = 1;
}

// Hands the request to the server's mailbox instead of acting on it here. If the message cannot be
// made, nothing is posted and the caller is not told.
void PostServerOptions() {
    tMessageRef<tMsgSNSetSonarServerOptions> message;
    if (NewMessage(message, u8(0))) tMailboxRegistry::Post(SonarServer().Mailbox(), message, kPostTimeoutMs);
}

// Fills the table through which the settings records reach the server. The setters take no server
// mutex themselves, so they must run between lockServer and unlockServer.
tSonarRecordHooks RecordHooks() {
    tSonarRecordHooks h;
    h.lockServer = [] { SonarServer().Mutex().Lock(); };
    h.unlockServer = [] { SonarServer().Mutex().Unlock(); };
    h.setReceiver = &SetReceiver;
    h.setChannelGain = &SetChannelGain;
    h.setRange = &SetRange;
    h.setSimulation = [](const tSonarSimulation& v) { ApplySimulationLocked(SonarServer(), v); };
    // The record is stored and then applied; the palette setters below do the same, while record
    // 16 and the presets are only stored.
    h.setColourTable = [](u32, const tSonarColourTable& v) {
        SonarServer().colourTable = v;
        SonarServer().ApplyColourTable(v);
    };
    h.setRecord16 = [](const tSonarRecord16& v) { SonarServer().record16 = v; };
    h.setPalette = [](const tSonarPalette& v) {
        SonarServer().palette = v;
        SonarServer().ApplyCustomColourTable(v);
    };
    h.setPalettes = [](const tSonarPalettes& v) {
        SonarServer().palettes = v;
        SonarServer().ApplyCustomBandColourTable(v);
    };
    h.setRecord94 = &SetRecord94;
    h.setPresetIndex = [](u32 preset) { SonarServer().presetIndex = preset; };
    h.setPresetNames = [](const tSonarPresetNames& names) { SonarServer().presetNames = names; };
    h.postServerOptions = &PostServerOptions;
    h.setLimits = &SetLimits;
    h.serverPreset = [] { return SonarServer().presetIndex; };
    // Returns a pointer into the live server, not a copy, so what it shows can change after the
    // call.
    h.transducerState = [] { return &SonarServer().transducer; };
    h.optionsChanged = [] { tInterfaceGroupManager().OptionsChanged(); };
    return h;
}

// Reads the simulation flag under the kernel lock and does not take the server mutex, so it need
// not wait for a holder of that mutex.
bool Simulating() {
    tKernelLockGuard tickWrites;
    return SonarServer().simulation.on != 0;
}

void ResetServerPresetDefaults() {
    u32 preset = 0;
    {
        // The preset is copied inside this block so that the mutex is free again before the reset
        // runs.
        tMutexGuard hold(SonarServer().Mutex());
        preset = SonarServer().presetIndex;
    }
    tInterfaceSonar::ResetChannelDefaults(preset);
}

// Demo mode's record 8 keeps the stored third byte.
void DemoSimulation(u8 simulate, u32 fileId) {
    u8 stored = 0;
    u32 storedFile = 0;
    u8 third = 1;
    // Only the third byte is used from this read; the stored switch and file are dropped in favour
    // of the arguments.
    tInterfaceSonar::GetSimulation(&stored, &storedFile, &third);
    tInterfaceSonar::SetSimulation(simulate, fileId, third);
}

} // namespace

// Connects the sonar to the modules that call it, through the hook tables they expose.
void InstallSonarHooks() {
    SetSonarRecordHooks(RecordHooks());

    // The current table is fetched, changed and set back, because setting a new one would wipe
    // hooks that others have put in. The settings menus below are treated the same way.
    tGroupManagerHooks group = GroupManagerHooks();
    group.sonarStandby = [](bool on) { tInterfaceSonar().SetStandbyMode(on ? 1 : 0); };
    group.simulating = &Simulating;
    SetGroupManagerHooks(group);

    tSettingsMenuHooks menus = SettingsMenuHooks();
    menus.resetSonarChannelDefaults = &ResetServerPresetDefaults;
    SetSettingsMenuHooks(menus);

    SetDemoSimulationHook(&DemoSimulation);
    InstallAutomaticSensitivityHook();
    InstallInterferenceHook();
}
