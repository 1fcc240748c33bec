/*
 * Connects the settings menus to the EventGenerator's records. The menus see the shallow alarm as
 * a small structure of its own, while reading and writing go through the full alarm record and its
 * setter, so each change also reaches the sonar hooks. Reloading passes the records through their
 * getters and, for three of them, their setters.
 */
#include "services/event_generator/settings_menu_ties.h"

#include "services/event_generator/package_event_generator.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/settings_menus/settings_menu_hooks.h"

namespace {

bool ReadShallowAlarm(tShallowAlarm& out) {
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    out.enabled = alarms.flags & 1;
    out.depthFeet = alarms.values[0];
    return true;
}

void WriteShallowAlarm(const tShallowAlarm& alarm) {
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    // The record was read whole and is changed in place, so the other flags and limits are kept:
    // flags 6 become 7 when enabled, and 7 becomes 6 when disabled.
    alarms.flags = u8((alarms.flags & ~1u) | (alarm.enabled ? 1u : 0u));
    alarms.values[0] = alarm.depthFeet;
    tPackageEventGenerator::SetAlarmSettings(alarms);
    u32 record = kAlarmSettingsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
}

} // namespace

void ReloadEventGeneratorSettings() {
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    tPackageEventGenerator::SetAlarmSettings(alarms);
    tSonarInstallation installation;
    tPackageEventGenerator::GetSonarInstallation(&installation);
    tPackageEventGenerator::SetSonarInstallation(installation);
    tSonarLogSource logSource;
    tPackageEventGenerator::GetSonarLogSource(&logSource);
    tPackageEventGenerator::SetSonarLogSource(logSource);
    u8 demoMode = 0;
    // Read only so that a missing record gets its default stored; the values read from here on are
    // not used.
    tPackageEventGenerator::GetDemoMode(&demoMode);
    f64 record13 = 0;
    tPackageEventGenerator::GetRecord13(&record13);
    tRecord86 record86;
    tPackageEventGenerator::GetRecord86(&record86);
}

void InstallEventGeneratorSettingsMenuHooks() {
    tSettingsMenuHooks hooks = SettingsMenuHooks();
    hooks.readShallowAlarm = &ReadShallowAlarm;
    hooks.writeShallowAlarm = &WriteShallowAlarm;
    hooks.reloadEventGeneratorSettings = &ReloadEventGeneratorSettings;
    SetSettingsMenuHooks(hooks);
}
