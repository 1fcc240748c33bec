/*
 * Maps each Units row to the value it edits and turns drop-down entries into settings and back. A
 * constant table drives this: the row is looked up by its item, and a negative word marks Mode,
 * which takes its own branch. Only ChooseUnitsRowEntry loads and stores the record; the other
 * functions work on what they are passed.
 */
#include "windows/settings_menus/units_rows.h"

#include "lib/text/text_table.h"
#include "lib/settings/settings_record.h"

namespace {

struct tUnitsRowDef {
    u32 item;
    i32 word; // -1: Mode
    // For Mode this leaves out Custom: it is 3, though names holds 4.
    u8 count;
    u16 names[4];
};

constexpr tUnitsRowDef kRows[] = {
    {kUnitsModeItem, -1, 3, {kTextUnitsStatute, kTextUnitsNautical, kTextUnitsMetric, kTextUnitsCustom}},
    {kUnitsDistanceItem, kUnitsDistance, 3, {kTextUnitMiles, kTextUnitNauticalMiles, kTextUnitKilometers}},
    {kUnitsSmallDistanceItem, kUnitsSmallDistance, 3, {kTextUnitFeet, kTextUnitYards, kTextUnitMeters}},
    {kUnitsSpeedItem, kUnitsSpeed, 3, {kTextUnitMph, kTextUnitKnots, kTextUnitKph}},
    {kUnitsDepthItem, kUnitsDepth, 3, {kTextUnitFeet, kTextUnitFathoms, kTextUnitMeters}},
    {kUnitsAltitudeItem, kUnitsDepthScale, 2, {kTextUnitFeet, kTextUnitMeters}},
    {kUnitsTemperatureItem, kUnitsTemperature, 2, {kTextUnitFahrenheit, kTextUnitCelsius}},
};

const tUnitsRowDef* RowOf(u32 item) {
    for (const tUnitsRowDef& row : kRows)
        if (row.item == item) return &row;
    return nullptr;
}

// The preset of a Mode entry (0, 1, 2) and back: presets other than 1 and 2 are entry 0.
u32 ModeEntryOfPreset(i32 preset) { return preset == 1 || preset == 2 ? u32(preset) : 0; }

} // namespace

bool IsUnitsRow(u32 item) { return RowOf(item) != nullptr; }

i32 UnitsRowWord(u32 item) {
    const tUnitsRowDef* row = RowOf(item);
    return row ? row->word : -1;
}

u32 UnitsRowEntryCount(u32 item, const UnitsSettings& units) {
    const tUnitsRowDef* row = RowOf(item);
    if (!row) return 0;
    return row->word < 0 && units.custom ? row->count + 1u : row->count;
}

tString UnitsRowEntryText(u32 item, u32 entry, u32 language) {
    const tUnitsRowDef* row = RowOf(item);
    // With no settings at hand, Mode accepts entry 3 whether or not the flag is set. An unknown
    // item gets a count of 0, so the next line returns before row is used.
    const u32 count = row && row->word < 0 ? kUnitsModeCustomEntry + 1 : (row ? row->count : 0);
    if (entry >= count) return tString();
    return TextString(language, row->names[entry]);
}

u32 UnitsRowSelection(u32 item, const UnitsSettings& units) {
    const tUnitsRowDef* row = RowOf(item);
    if (!row) return 0;
    if (row->word < 0) return units.custom ? kUnitsModeCustomEntry : ModeEntryOfPreset(units.preset);
    const i32 value = units.choice[row->word];
    return value >= 0 && value < row->count ? u32(value) : 0;
}

bool ApplyUnitsRowEntry(u32 item, u32 entry, UnitsSettings& units) {
    const tUnitsRowDef* row = RowOf(item);
    if (!row) return false;
    if (row->word < 0) {
        // Has to stand before the range test, since entry 3 isn't below Mode's count of 3.
        if (entry == kUnitsModeCustomEntry && units.custom) return true;
        if (entry >= row->count) return false;
        ApplyUnitsPreset(units, i32(entry), units);
        return true;
    }
    if (entry >= row->count) return false;
    units.choice[row->word] = i32(entry);
    // Picking Knots for Speed sets its word to 1 and this flag, so Mode then lists 4 entries and
    // shows Custom.
    units.custom = 1;
    return true;
}

bool ChooseUnitsRowEntry(u32 item, u32 entry) {
    UnitsSettings units;
    LoadUnitsSettings(units);
    if (!ApplyUnitsRowEntry(item, entry, units)) return false;
    // SaveItem runs only after a write that reports done; the result says that the entry was
    // applied, whatever the write reported.
    if (SaveUnitsSettings(units) == kWriteItemDone) SettingsRecords().SaveItem(kUnitsRecord, 0);
    return true;
}
