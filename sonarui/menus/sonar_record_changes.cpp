/*
 * Carries a changed settings record from a menu row to the sonar, the saved settings and the
 * windows. The Change functions look up the current preset, write the record, flag the matching
 * item for saving and announce last, so windows that reload on the announcement find the new
 * values. The record is replaced whole, so callers start from the matching Current function and
 * alter just the fields they mean to change.
 */
#include "sonarui/menus/sonar_record_changes.h"

#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {
// EventGenerator event: the range or sonar-on setting (record 7) changed.
constexpr u32 kRangeChangedEvent = 8;
} // namespace

u32 CurrentSonarPreset() {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    return preset;
}

tSonarRecord5 CurrentRecord5() {
    tSonarRecord5 value;
    tInterfaceSonar::GetRecord5(CurrentSonarPreset(), &value);
    return value;
}

tSonarRecord7 CurrentRecord7() {
    tSonarRecord7 value;
    tInterfaceSonar::GetRecord7(CurrentSonarPreset(), &value);
    return value;
}

tSonarRecord6 CurrentRecord6(u32 channel) {
    tSonarRecord6 value;
    tInterfaceSonar::GetRecord6({channel, CurrentSonarPreset()}, &value);
    return value;
}

void SaveSettingsItem(u32 record, u32 item) { tInterfaceDataStorage().SaveItem(&record, item); }

void AnnounceOptionsChanged() { tInterfaceGroupManager().OptionsChanged(); }

// The range event goes out before the general announcement.
void AnnounceRangeChanged() {
    tPackageEventGenerator().RedrawEvent(kRangeChangedEvent);
    AnnounceOptionsChanged();
}

// Makes no announcement, so a caller that needs the windows to reload has to announce afterwards.
// With d already clear nothing is written or saved, whatever e holds.
void HideFishSymbols(u32 preset) {
    tSonarRecord5 receiver;
    tInterfaceSonar::GetRecord5(preset, &receiver);
    if (!receiver.d) return;
    receiver.d = 0;
    receiver.e = 0;
    tInterfaceSonar::SetRecord5(preset, receiver, 0);
    SaveSettingsItem(kSonarReceiverRecord, PresetItem(preset));
}

void ChangeRecord5(const tSonarRecord5& value) {
    const u32 preset = CurrentSonarPreset();
    tInterfaceSonar::SetRecord5(preset, value, 0);
    SaveSettingsItem(kSonarReceiverRecord, PresetItem(preset));
    AnnounceOptionsChanged();
}

void ChangeRecord7(const tSonarRecord7& value) {
    // Read once, so the write and the save flag address the same preset.
    const u32 preset = CurrentSonarPreset();
    tInterfaceSonar::SetRecord7(preset, value, 0);
    SaveSettingsItem(kSonarRangeRecord, PresetItem(preset));
    AnnounceRangeChanged();
}

// Each channel's own record is read before `change` edits it, so fields it leaves alone may go on
// differing between the channels. One announcement after the loop covers both.
void ChangeRecord6(void (*change)(tSonarRecord6& value, i32 argument), i32 argument) {
    const u32 preset = CurrentSonarPreset();
    for (u32 channel = 0; channel < 2; ++channel) {
        const tSonarChannelKey key{channel, preset};
        tSonarRecord6 value;
        tInterfaceSonar::GetRecord6(key, &value);
        change(value, argument);
        tInterfaceSonar::SetRecord6(key, value, 0);
        SaveSettingsItem(kSonarChannelGainRecord, ChannelItem(key));
    }
    AnnounceOptionsChanged();
}
