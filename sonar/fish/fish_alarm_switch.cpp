/*
 * Ties one flag bit of the alarm settings to a menu row and to the sonar server. The toggle
 * callback reads the settings, flips the bit, writes them back through the event generator's
 * setter and then saves the item; the state callback reads the same settings. The installed hook
 * converts a record it is given into the server's form, where FishAlarmOn tests the bit.
 */
#include "sonar/fish/fish_alarm_switch.h"

#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_records.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_client_types.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/menus/menu_item_records.h"

namespace {

// The alarm menu's "Fish" row.
constexpr u32 kFishAlarmMenuRecord = 80;

void HandToSonar(const tAlarmSettings& record) { tInterfaceSonar().SetSettings9(SonarSettings9FromRecord(record)); }

i32 ToggleFishAlarm(void*, tMenuCall&) {
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    // XOR changes bit 4 alone, so the depth alarm switches pass through: 0x13 becomes 0x03.
    alarms.flags = u8(alarms.flags ^ kFishAlarmFlagBit);
    tPackageEventGenerator::SetAlarmSettings(alarms);
    u32 record = kAlarmSettingsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
    return 1;
}

i32 FishAlarmState(void*, tMenuCall&) {
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    return (alarms.flags & kFishAlarmFlagBit) ? 1 : 0;
}

} // namespace

tSonarSettings9 SonarSettings9FromRecord(const tAlarmSettings& record) {
    tSonarSettings9 out;
    for (i32 i = 0; i < 4; ++i) {
        out.value[i] = record.values[i];
        out.flag[i] = (record.flags >> i) & 1u;
    }
    out.flagByte = record.flags;
    return out;
}

bool FishAlarmOn(const tSonarSettings9& settings) { return (settings.flagByte & kFishAlarmFlagBit) != 0; }

void InstallFishAlarmSwitch() {
    // Starts from the hooks in force, so setting this one keeps the others.
    tEventGeneratorHooks hooks = EventGeneratorHooks();
    hooks.sonarSetAlarmSettings = &HandToSonar;
    SetEventGeneratorHooks(hooks);
    BindMenuRecordSlot(kFishAlarmMenuRecord, 0, tMenuCallback{&ToggleFishAlarm, nullptr});
    BindMenuRecordSlot(kFishAlarmMenuRecord, 3, tMenuCallback{&FishAlarmState, nullptr});
}
