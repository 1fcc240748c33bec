// Read-outs of data values: the value as text in the user's units (the units record,
// lib/settings/units.h), its unit text and the item's label, for overlays, digital windows and
// gauges. An invalid value reads "-.-" and is flagged absent.
//
// Units by type: depth (5, 6) feet / fathoms / metres by the depth unit, times the depth
// scale; temperatures (0, 4) degrees Fahrenheit / Celsius / Kelvin; speed (3) mph / kn /
// km/h by the speed unit; water distance (7) mi / nm / km by the distance unit; voltage
// volts; resistance ohms. One decimal (resistance none), in the language's decimal mark.
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "lib/text/string.h"
#include "lib/settings/units.h"
#include "services/data/data_value.h"

struct tDataValueText {
    tString value;
    tString unit;
    tString label;
    u8 absent = 1; // the value is not valid (or unavailable)
};

// Formats a value for the given units and language.
void FormatDataValue(const tDataValue& value, const UnitsSettings& units, u32 language, tDataValueText& out);
// Fetches the item (GetDataValue with the selector) and formats it in the units of
// record 4; true when an item matched (out is filled either way).
bool FormatDataValue(const tDeviceDataIdent& ident, u32 selector, u32 language, tDataValueText& out);

// The factor from the stored unit to the shown one, and the shown unit's text.
f64 DisplayValue(u32 dataType, f64 value, const UnitsSettings& units);
tString DisplayUnitText(u32 dataType, const UnitsSettings& units, u32 language);
