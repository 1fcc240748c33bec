// The rows of the Units sub-menu and what each edits in the units record (record 4): the
// record word a row chooses, the names of its values, and "Mode", which applies a preset
// of every word but the altitude (the depth scale).
//
// A row's drop-down lists its values in order; value i of a word row is the word's value
// i. The Mode row lists the three presets (0 the all-zero one, 1, 2) and, while the
// custom flag is set, a fourth entry "Custom", which is then its selection.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "lib/settings/units.h"

// The item records of the Units rows.
enum : u32 {
    kUnitsModeItem = 45,
    kUnitsDistanceItem = 46,
    kUnitsSmallDistanceItem = 47,
    kUnitsSpeedItem = 48,
    kUnitsDepthItem = 49,
    kUnitsAltitudeItem = 50,
    kUnitsTemperatureItem = 51,
};

// The Mode row's entry shown while the custom flag is set.
inline constexpr u32 kUnitsModeCustomEntry = 3;

// True for the seven records above.
bool IsUnitsRow(u32 item);
// The record word a row edits (kUnitsDistance ...); -1 for Mode and other records.
i32 UnitsRowWord(u32 item);
// How many entries the row's drop-down lists for these settings (0 for other records).
u32 UnitsRowEntryCount(u32 item, const UnitsSettings& units);
// The entry's text in the language ("" outside the row's entries).
tString UnitsRowEntryText(u32 item, u32 entry, u32 language);
// The entry the settings select: the word's value (0 when it lies outside the row's
// values), for Mode the preset, or Custom while the custom flag is set.
u32 UnitsRowSelection(u32 item, const UnitsSettings& units);
// Applies a chosen entry: Mode applies the preset (Custom only keeps the flag set); a word
// row sets its word and the custom flag. False (nothing changed) for an entry outside the
// row's values or another record.
bool ApplyUnitsRowEntry(u32 item, u32 entry, UnitsSettings& units);
// ApplyUnitsRowEntry on the stored record 4, which is then written and saved to the
// image (SaveItem). False when nothing was applied.
bool ChooseUnitsRowEntry(u32 item, u32 entry);
