/*
 * Registers the sonar's menu rows and hooks the sonar's actions to the settings menus' item
 * records. A constant table pairs a row with a record and its callbacks; the installer walks it
 * once, borrows title, help and kind from the record, and puts the same callbacks on the row and,
 * where asked, on the record. The record definitions are looked up during this walk, so they have
 * to exist before it runs.
 */
#include "sonarui/menus/sonar_menu_rows.h"

#include "sonarui/limits/limits_menu.h"
#include "sonarui/menus/sonar_row_actions.h"
#include "windows/menus/menu_item_records.h"
#include "windows/settings_menus/settings_menus.h"

namespace {

struct tSonarRowDef {
    u32 row;            // 0: the record alone
    u32 record;         // the record whose title, help and kind the row takes
    bool bindRecord;    // false where the settings menus bind the record
    // Indexed by callback slot: in the table below, 0 holds the choose action, 1 the answer to a
    // question, 3 the tick state and 4 the drop-down fill. Trailing slots left out of an
    // initializer are null.
    tMenuCallbackFunction slots[kMenuSlotCount];
};

constexpr tSonarRowDef kSonarRows[] = {
    {kRangeRow,          kRangeRecord,           true,  {&ChooseRange, nullptr, nullptr, nullptr, &FillRange}},
    {kFrequencyRow,      kFrequencyRecord,       true,  {&ChooseFrequency, nullptr, nullptr, nullptr, &FillFrequency}},
    {kSonarOptionsRow,   kSonarOptionsRecord,    false, {&ChooseSonarOptions}},
    {kSplitZoomRow,      kSplitZoomRecord,       true,  {&ChooseSplitZoom, nullptr, nullptr, &SplitZoomState}},
    {kStopSonarRow,      kStopSonarRecord,       true,  {&ChooseStopSonar, nullptr, nullptr, &StopSonarState}},
    {kSplitFlasherRow,   kSplitFlasherRecord,    true,  {&ChooseSplitFlasher, nullptr, nullptr, &SplitFlasherState}},
    {kAdjustRow,         kAdjustRecord,          true,  {&ChooseAdjust}},
    {kInstallationRow,   kInstallationRecord,    true,  {&ChooseInstallation}},
    {kFishIdRow,         kFishIdRecord,          true,  {&ChooseFishId, nullptr, nullptr, &FishIdState}},
    {kExitCursorModeRow, kExitCursorModeRecord,  true,  {&ChooseExitCursorMode}},
    {0, kTemperatureGraphRecord, true, {&ChooseTemperatureGraph, nullptr, nullptr, &TemperatureGraphState}},
    {0, kAmplitudeScopeRecord,   true, {&ChooseAmplitudeScope, nullptr, nullptr, &AmplitudeScopeState}},
    {0, kAutoSensitivityRecord,  true, {&ChooseAutoSensitivity, nullptr, nullptr, &AutoSensitivityState}},
    {0, kPingSpeedRecord,        true, {&ChoosePingSpeed, nullptr, nullptr, nullptr, &FillPingSpeed}},
    {0, kNoiseRejectionRecord,   true, {&ChooseNoiseRejection, nullptr, nullptr, nullptr, &FillNoiseRejection}},
    {0, kSurfaceClarityRecord,   true, {&ChooseSurfaceClarity, nullptr, nullptr, nullptr, &FillSurfaceClarity}},
    {0, kManualModeRecord,       true, {&ChooseManualMode, nullptr, nullptr, &ManualModeState}},
    {0, kFishingModeRecord,      true, {&ChooseFishingMode, nullptr, nullptr, nullptr, &FillFishingMode}},
    {0, kResetFishingModeRecord, true, {&ChooseResetFishingMode, &AnswerResetFishingMode}},
    {0, kColorRecord,            true, {&ChooseColor, nullptr, nullptr, nullptr, &FillColor}},
    {0, kSimulateRecord,         true, {&ChooseSimulate, nullptr, nullptr, &SimulateState}},
};

tMenuRowDef RowOfRecord(u32 type, u32 record) {
    tMenuRowDef row;
    row.type = type;
    // An unknown record leaves the row with its default title, help and kind; the row is still
    // returned with its type set.
    if (const tMenuItemDef* def = MenuRecord(record)) {
        row.title = def->title;
        row.help = def->help;
        row.kind = def->kind;
    }
    return row;
}

} // namespace

void InstallSonarMenuRows() {
    for (const tSonarRowDef& d : kSonarRows) {
        tMenuRowDef row = RowOfRecord(d.row, d.record);
        for (u32 slot = 0; slot < kMenuSlotCount; ++slot) {
            // Null slots are skipped, so nothing is bound over whatever the record already has
            // there.
            if (!d.slots[slot]) continue;
            row.callbacks[slot] = {d.slots[slot], nullptr};
            if (d.bindRecord) BindMenuRecordSlot(d.record, slot, row.callbacks[slot]);
        }
        // Entries with row 0 have done their work through the record binding above and add no
        // context menu row.
        if (d.row != 0) AddMenuRow(row);
    }
    // "Ice mode" is the settings menus' record 26 switch.
    tMenuRowDef ice = RowOfRecord(kIceModeRow, kIceModeRecord);
    // Here the callbacks come from the settings menus instead of the table, and the record itself
    // is not bound again.
    for (u32 slot = 0; slot < kMenuSlotCount; ++slot) ice.callbacks[slot] = IceModeCallback(slot);
    AddMenuRow(ice);
    InstallLimitsMenuRows();
}
