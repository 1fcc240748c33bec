// The rows of Settings > Sonar and Settings > Simulator that change the sonar's records.
#include "sonarui/menus/sonar_row_actions.h"

#include "controls/drop_down/drop_down_box.h"
#include "graphics/server/graphics_server.h"
#include "lib/text/text_table.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/apply_sonar_settings.h"
#include "sonar/stream/colour_tables.h"
#include "sonarui/menus/sonar_menu_rows.h"
#include "sonarui/menus/sonar_record_changes.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/settings_menus/menu_question.h"
#include "windows/window/window.h"

namespace {

u32 Language(const tMenuCall& call) { return call.owner ? call.owner->language : 0; }

// A drop-down of texts with a selection.
i32 Fill(tMenuCall& call, const tTextId* texts, u32 count, u32 selection) {
    // Without a drop-down there is nothing to fill, and 0 reports the call as not handled.
    if (!call.dropDown) return 0;
    call.dropDown->Clear();
    for (u32 i = 0; i < count; ++i) call.dropDown->AddItem(TextString(Language(call), texts[i]));
    // A stored value beyond the texts selects the first entry: with four levels, a stored 7 shows
    // as Off.
    call.dropDown->SetSelection(i32(selection < count ? selection : 0));
    return 1;
}

// Guards the choose callbacks: a negative selection or one at or past count is refused before any
// record is touched. For four levels, 0 to 3 pass.
bool Chosen(const tMenuCall& call, u32 count) { return call.selection >= 0 && u32(call.selection) < count; }

// ---- Record 6 of both channels ------------------------------------------------------------
constexpr tTextId kLevelTexts[] = {kTextMenuValueOff, kTextMenuLevelLow, kTextMenuLevelMedium, kTextMenuLevelHigh};
// Has to match the length of kLevelTexts, because Fill indexes the texts up to this count and
// Chosen accepts selections below it.
constexpr u32 kLevelCount = 4;

// These setters have the signature ChangeRecord6 expects, which calls them once per channel with
// the same argument. The narrowing casts are harmless for the values passed here: 0 or 1 for the
// switch, 0 to 3 for the levels.
void SetAutomatic(tSonarRecord6& r, i32 on) { r.automaticSensitivity = u8(on); }
void SetSecond(tSonarRecord6& r, i32 level) { r.second = u16(level); }
void SetThird(tSonarRecord6& r, i32 level) { r.third = u16(level); }

// ---- Record 7's ping speed --------------------------------------------------------------------
constexpr tTextId kSpeedTexts[] = {kTextMenuSpeedSlow, kTextMenuSpeedNormal, kTextMenuSpeedFast};
constexpr u32 kSpeedCount = 3;

// Entry i stands for the ping speed i - 1; a stored speed shows as the nearest.
u32 SpeedEntry(f32 speed) {
    // Written as a negated comparison so that a NaN also lands on Slow. The boundaries go
    // outwards: -0.5 gives entry 0, 0.3 gives entry 1 and 0.5 gives entry 2.
    if (!(speed > -0.5f)) return 0;
    return speed < 0.5f ? 1 : 2;
}

// ---- Record 12 ------------------------------------------------------------------------------
bool NightScheme() { return AppliedColourScheme() == 2; }

} // namespace

// Channel 0 stands for both channels in the tick, as it does in the two level lists below.
i32 AutoSensitivityState(void*, tMenuCall&) { return CurrentRecord6(0).automaticSensitivity ? 1 : 0; }

i32 ChooseAutoSensitivity(void*, tMenuCall&) {
    // The new state is worked out from channel 0 before the loop and then given to both channels.
    // If channel 0 is on and channel 1 off, both end up off; toggling each by its own value would
    // just swap them.
    ChangeRecord6(&SetAutomatic, CurrentRecord6(0).automaticSensitivity ? 0 : 1);
    return 1;
}

i32 FillNoiseRejection(void*, tMenuCall& call) { return Fill(call, kLevelTexts, kLevelCount, CurrentRecord6(0).second); }

i32 ChooseNoiseRejection(void*, tMenuCall& call) {
    if (!Chosen(call, kLevelCount)) return 0;
    // The entry position is itself the stored level, so the order of kLevelTexts must not change.
    ChangeRecord6(&SetSecond, call.selection);
    return 1;
}

i32 FillSurfaceClarity(void*, tMenuCall& call) { return Fill(call, kLevelTexts, kLevelCount, CurrentRecord6(0).third); }

i32 ChooseSurfaceClarity(void*, tMenuCall& call) {
    if (!Chosen(call, kLevelCount)) return 0;
    ChangeRecord6(&SetThird, call.selection);
    return 1;
}

i32 FillPingSpeed(void*, tMenuCall& call) {
    return Fill(call, kSpeedTexts, kSpeedCount, SpeedEntry(CurrentRecord7().pingSpeed));
}

i32 ChoosePingSpeed(void*, tMenuCall& call) {
    if (!Chosen(call, kSpeedCount)) return 0;
    tSonarRecord7 range = CurrentRecord7();
    // The inverse of SpeedEntry: selections 0, 1 and 2 store -1.0, 0.0 and 1.0. An in-between
    // speed is thus replaced by one of these three once the user chooses.
    range.pingSpeed = f32(call.selection - 1);
    ChangeRecord7(range);
    return 1;
}

// The flag means automatic range, so the tick is its inverse. The Range row reads the same flag
// and shows Auto while this row is unticked.
i32 ManualModeState(void*, tMenuCall&) { return CurrentRecord7().flag ? 0 : 1; }

// Touches the flag alone. The stored start and end stay in the record, so after switching to
// manual the Range row shows the ladder entry they match, or Custom.
i32 ChooseManualMode(void*, tMenuCall&) {
    tSonarRecord7 range = CurrentRecord7();
    range.flag = range.flag ? 0 : 1;
    ChangeRecord7(range);
    return 1;
}

i32 FillFishingMode(void*, tMenuCall& call) {
    if (!call.dropDown) return 0;
    tSonarPresetNames names;
    tInterfaceSonar::GetWaterTypePreset(&names);
    call.dropDown->Clear();
    for (const tString& name : names.name) call.dropDown->AddItem(name);
    const u32 preset = CurrentSonarPreset();
    // A preset number outside the names selects the first name without changing record 108.
    call.dropDown->SetSelection(i32(preset < kSonarPresetCount ? preset : 0));
    return 1;
}

i32 ChooseFishingMode(void*, tMenuCall& call) {
    if (!Chosen(call, kSonarPresetCount)) return 0;
    const u32 preset = u32(call.selection);
    // The selection is stored first, because CurrentSonarPreset reads record 108 and whatever asks
    // for the current preset from here on must get the new one. The announcement comes last, after
    // the preset's records have been applied, so that reloading windows do not pick up a half-made
    // switch.
    tInterfaceSonar::SetRecord108(preset, 0);
    // Record 108 holds the one selection shared by the presets, so it is saved as item 0 and not
    // through PresetItem.
    SaveSettingsItem(kSonarPresetRecord, 0);
    ApplySonarPreset(preset);
    tInterfaceSonar::RefreshPresetParameters();
    // Record 7 is the new preset's: the range may have changed.
    AnnounceRangeChanged();
    return 1;
}

// Resets nothing itself: it returns 1 when the question could be asked, and the reset waits for
// AnswerResetFishingMode, which sits in the answer slot of the same record.
i32 ChooseResetFishingMode(void*, tMenuCall& call) {
    return call.owner && AskMenuQuestion(*call.owner, kResetFishingModeRecord, kTextResetFishingModeQuestion) ? 1 : 0;
}

i32 AnswerResetFishingMode(void*, tMenuCall& call) {
    // Code 1 is the Yes answer; with another code the records stay as they are and nothing is
    // announced.
    if (call.code != 1) return 0;
    // Writes and saves the preset's records itself.
    tInterfaceSonar::ResetChannelDefaults(CurrentSonarPreset());
    // The reset may have altered record 7, so the range event is sent along with the general
    // announcement.
    AnnounceRangeChanged();
    return 1;
}

i32 FillColor(void*, tMenuCall& call) {
    if (!call.dropDown) return 0;
    call.dropDown->Clear();
    for (i32 i = 1; i <= kColourTableCount; ++i) {
        tString number;
        number.AppendInt(i);
        call.dropDown->AddItem(number);
    }
    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(CurrentSonarPreset(), &colours);
    call.dropDown->SetSelection(ValidColourTable(i32(NightScheme() ? colours.b[0] : colours.a[0])));
    return 1;
}

i32 ChooseColor(void*, tMenuCall& call) {
    if (!Chosen(call, u32(kColourTableCount))) return 0;
    // Held in a local so that the table is read, written and flagged for saving under one preset.
    // The record is loaded first because just one of its entries changes; the colour of the other
    // scheme has to survive.
    const u32 preset = CurrentSonarPreset();
    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(preset, &colours);
    (NightScheme() ? colours.b[0] : colours.a[0]) = u32(call.selection);
    tInterfaceSonar::SetColourTable(preset, colours);
    SaveSettingsItem(kSonarColourTableRecord, PresetItem(preset));
    AnnounceOptionsChanged();
    return 1;
}

i32 SimulateState(void*, tMenuCall&) {
    // The hook may be unset, in which case the row shows unticked.
    auto simulating = GroupManagerHooks().simulating;
    return simulating && simulating() ? 1 : 0;
}

i32 ChooseSimulate(void*, tMenuCall& call) {
    u8 simulate = 0, third = 1;
    u32 fileIndex = 0;
    tInterfaceSonar::GetSimulation(&simulate, &fileIndex, &third);
    // The new value is the opposite of what the tick shows, not of the stored flag just read, as
    // the two can differ. If the hook reports a running simulation while the stored flag is 0,
    // choosing the row writes 0 again. The file index and third value are passed back as read, so
    // the switch does not disturb them.
    tInterfaceSonar::SetSimulation(SimulateState(nullptr, call) ? 0 : 1, fileIndex, third);
    SaveSettingsItem(kSonarSimulationRecord, 0);
    AnnounceOptionsChanged();
    return 1;
}
