/*
 * Turns a data value into the three texts a read-out shows: number, unit and label. One
 * FormatDataValue fetches the value from the registry and loads the units, then hands both to the
 * other, which does the formatting. DisplayValue converts the number and DisplayUnitText names its
 * unit, each reading the unit choices by itself, so a new unit or type has to be added to both or
 * the number and its unit will disagree.
 */
#include "services/data/data_value_format.h"

#include "lib/text/text_language.h"
#include "lib/text/text_table.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr f64 kMilesPerNauticalMile = 1.150779;
constexpr f64 kKilometresPerNauticalMile = 1.852;
// Kept as a literal of its own: directly before a C or F in one literal, the hex escape would take
// that letter as another digit.
constexpr const char* kDegree = "\xC2\xB0";

// Serves speed and distance alike, since the hour is the same in knots, mph and km/h. A value of
// 10 becomes 11.50779 with unit 0 and 18.52 with unit 2; any other unit leaves it as it is.
f64 NauticalFactor(i32 unit) {
    switch (unit) {
    case 0: return kMilesPerNauticalMile;
    case 2: return kKilometresPerNauticalMile;
    default: return 1.0;
    }
}

bool IsTemperature(u32 type) { return type == kDataTemperature || type == kDataInternalTemperature; }
bool IsDepth(u32 type) { return type == kDataDepth || type == kDataDepthOther; }

} // namespace

f64 DisplayValue(u32 dataType, f64 value, const UnitsSettings& units) {
    if (IsDepth(dataType)) return value * DisplayDepthFactor(units);
    if (IsTemperature(dataType)) {
        switch (units.choice[kUnitsTemperature]) {
        case kTemperatureFahrenheit: return CelsiusToFahrenheit(value);
        case kTemperatureKelvin: return CelsiusToKelvin(value);
        default: return value;
        }
    }
    if (dataType == kDataSpeed) return value * NauticalFactor(units.choice[kUnitsSpeed]);
    if (dataType == kDataWaterDistance) return value * NauticalFactor(units.choice[kUnitsDistance]);
    // Voltage, resistance and types without a unit choice are shown as stored.
    return value;
}

tString DisplayUnitText(u32 dataType, const UnitsSettings& units, u32 language) {
    if (IsDepth(dataType)) {
        const i32 unit = units.choice[kUnitsDepth];
        return TextString(language, unit == kDepthMetres    ? kTextDepthMetersShort
                                    : unit == kDepthFathoms ? kTextDepthFathomsShort
                                                            : kTextDepthFeetShort);
    }
    if (IsTemperature(dataType)) {
        switch (units.choice[kUnitsTemperature]) {
        case kTemperatureCelsius: return tString(kDegree) + tString("C");
        case kTemperatureKelvin: return TextString(language, kTextDataUnitKelvin);
        default: return tString(kDegree) + tString("F");
        }
    }
    const i32 nautical = dataType == kDataSpeed ? units.choice[kUnitsSpeed] : units.choice[kUnitsDistance];
    switch (dataType) {
    case kDataSpeed:
        return TextString(language, nautical == 0 ? kTextDataUnitMph : nautical == 2 ? kTextDataUnitKph : kTextDataUnitKnots);
    case kDataWaterDistance:
        return TextString(language, nautical == 0   ? kTextDataUnitMiles
                                    : nautical == 2 ? kTextDataUnitKilometers
                                                    : kTextDataUnitNauticalMiles);
    case kDataVoltage: return TextString(language, kTextDataUnitVolts);
    case kDataThermistorResistance: return TextString(language, kTextDataUnitOhms);
    default: return tString();
    }
}

void FormatDataValue(const tDataValue& value, const UnitsSettings& units, u32 language, tDataValueText& out) {
    const u32 type = value.ident.datatype;
    // The unavailable flag outweighs the valid one.
    out.absent = value.IsValid() && !(value.ident.dataflags & kDataFlagUnavailable) ? 0 : 1;
    out.unit = DisplayUnitText(type, units, language);
    out.label = (value.ident.dataflags & kDataFlagOwnName) && !value.text.IsEmpty() ? value.text
                                                                                       : DataItemLabel(language, value.ident);
    const f64 shown = DisplayValue(type, value.value, units);
    // Unit and label are already filled, so a read-out without a number still names its item. The
    // isfinite test keeps "nan" and "inf" off the screen.
    if (out.absent || !std::isfinite(shown)) {
        out.value = TextString(language, kTextDataInvalidValue);
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", type == kDataThermistorResistance ? 0 : 1, shown);
    // printf writes a point in the C locale, so it is swapped afterwards: 12.34 becomes "12.3",
    // and "12,3" for a language with a decimal comma.
    const char mark = DecimalCharOf(language);
    for (char* c = text; *c; ++c)
        if (*c == '.') *c = mark;
    out.value = tString(text);
}

bool FormatDataValue(const tDeviceDataIdent& ident, u32 selector, u32 language, tDataValueText& out) {
    tDataValue value;
    // When nothing matches, value still carries the requested item without the valid flag, so the
    // formatting below works unchanged and gives the invalid text.
    const bool found = GetDataValue(value, ident, selector);
    UnitsSettings units;
    LoadUnitsSettings(units);
    FormatDataValue(value, units, language, out);
    return found;
}
