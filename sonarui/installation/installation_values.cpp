/*
 * Converts between stored values (feet, percent, Fahrenheit differences) and whole slider steps in
 * the user's units. Each slider value is clamped to the range its own range function gives, so
 * both must be asked with the same unit. The labels start from slider steps for the keel and
 * speed, but from the stored Fahrenheit difference for the temperature.
 */
#include "sonarui/installation/installation_values.h"

#include "lib/text/text_language.h"
#include "lib/text/text_table.h"
#include "lib/settings/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr f64 kCentimetresPerFoot = 30.48;
constexpr i16 kKeelInches = 120;
constexpr i16 kKeelCentimetres = 300;
constexpr i16 kSpeedPercent = 99;
// The temperature slider spans ten Fahrenheit degrees either side, in tenths.
constexpr f64 kTemperatureSpan = 10.0;

// Every depth unit other than metres takes the inch path.
bool Metric(i32 depthUnit) { return depthUnit == kDepthMetres; }

// A value stored as f32 may come back a hair under the whole number it was made from; the
// nudge keeps truncation from losing a step on reopening.
i16 TruncatedInto(f64 v, tSliderRange range) {
    // NaN passes through clamp unchanged and has no i16 value, so it is caught here.
    if (!std::isfinite(v)) return 0;
    const f64 nudged = v + (v < 0 ? -1e-4 : 1e-4);
    // Clamping comes before the cast, because a large stored value would not fit an i16.
    return i16(std::clamp<f64>(std::trunc(nudged), range.minimum, range.maximum));
}

// An unknown unit is treated as Fahrenheit, here, in FromUnit and in TemperatureUnitLetter alike.
f64 ToUnit(f64 fahrenheit, i32 unit) {
    switch (unit) {
    case kTemperatureCelsius: return FahrenheitToCelsius(fahrenheit);
    case kTemperatureKelvin: return FahrenheitToKelvin(fahrenheit);
    default: return fahrenheit;
    }
}

// The inverse of ToUnit; Kelvin goes by way of Celsius.
f64 FromUnit(f64 t, i32 unit) {
    switch (unit) {
    case kTemperatureCelsius: return CelsiusToFahrenheit(t);
    case kTemperatureKelvin: return CelsiusToFahrenheit(KelvinToCelsius(t));
    default: return t;
    }
}

// A difference of Fahrenheit degrees in the unit.
f64 DifferenceInUnit(f64 fahrenheit, i32 unit) { return ToUnit(fahrenheit, unit) - ToUnit(0, unit); }

// Fixed-point text in the language's decimal mark.
tString Decimal(f64 value, int decimals, u32 language) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // The mark is swapped after formatting, so the number itself is always printed the same way.
    const char mark = DecimalCharOf(language);
    for (char* c = text; *c; ++c)
        if (*c == '.') *c = mark;
    return tString(text);
}

} // namespace

tSliderRange KeelSliderRange(i32 depthUnit) {
    const i16 limit = Metric(depthUnit) ? kKeelCentimetres : kKeelInches;
    return {i16(-limit), limit};
}

i16 KeelSliderValue(f32 keelFeet, i32 depthUnit) {
    const f64 perFoot = Metric(depthUnit) ? kCentimetresPerFoot : 12.0;
    return TruncatedInto(f64(keelFeet) * perFoot, KeelSliderRange(depthUnit));
}

// The inverse of KeelSliderValue: 30 cm becomes 0.984 feet, and the nudge in TruncatedInto brings
// it back to 30 even if the f32 falls slightly short.
f32 KeelFeetOf(i16 value, i32 depthUnit) {
    return f32(Metric(depthUnit) ? value / kCentimetresPerFoot : value / 12.0);
}

tString KeelLabel(i16 value, i32 depthUnit, u32 language) {
    if (Metric(depthUnit)) {
        tString text = Decimal(f64(KeelFeetOf(value, depthUnit)) * 0.3048, 2, language);
        text.Append(' ');
        text += TextString(language, kTextDepthMetersShort);
        return text;
    }
    const i32 feet = value / 12;
    // Division truncates towards zero, so -30 gives -2 feet and a remainder of -6; the sign is
    // already on the feet and is dropped from the inches.
    const i32 inches = std::abs(value % 12);
    char whole[8];
    // An offset of -7 inches has 0 feet, and an integer 0 cannot carry the minus sign.
    if (value < 0 && feet == 0) std::snprintf(whole, sizeof whole, "%3s", "-0");
    else std::snprintf(whole, sizeof whole, "%3d", feet);
    tString text(whole);
    text += TextString(language, kTextUnitFootMark);
    text.Append(' ');
    text += tString(inches, 2, ' ');
    text += TextString(language, kTextUnitInchMark);
    return text;
}

tSliderRange SpeedSliderRange() { return {i16(-kSpeedPercent), kSpeedPercent}; }

i16 SpeedSliderValue(i16 percent) { return std::clamp<i16>(percent, -kSpeedPercent, kSpeedPercent); }

tString SpeedLabel(i16 value) {
    tString text(i32(value), false);
    text.Append('%');
    return text;
}

tSliderRange TemperatureSliderRange(i32 temperatureUnit) {
    // Ten Fahrenheit degrees are 5.556 Celsius degrees, truncated to 55 tenths; in Fahrenheit the
    // limit is 100.
    const i16 limit = i16(std::trunc(DifferenceInUnit(kTemperatureSpan, temperatureUnit) * 10));
    return {i16(-limit), limit};
}

i16 TemperatureSliderValue(f32 calibrationFahrenheit, i32 temperatureUnit) {
    // The difference is taken in the unit first, so the 32 degree offset between the scales
    // cancels out.
    return TruncatedInto(DifferenceInUnit(calibrationFahrenheit, temperatureUnit) * 10,
                         TemperatureSliderRange(temperatureUnit));
}

f32 TemperatureCalibrationOf(i16 value, i32 temperatureUnit) {
    // The tenths are converted as if they were whole degrees and divided afterwards, which works
    // because the conversion is linear: 55 in Celsius gives (131 - 32) / 10 = 9.9 Fahrenheit
    // degrees.
    return f32((FromUnit(value, temperatureUnit) - FromUnit(0, temperatureUnit)) / 10);
}

const char* TemperatureUnitLetter(i32 temperatureUnit) {
    switch (temperatureUnit) {
    case kTemperatureCelsius: return "C";
    case kTemperatureKelvin: return "K";
    default: return "F";
    }
}

tString TemperatureLabel(f32 calibrationFahrenheit, i32 temperatureUnit, u32 language) {
    // A stored value that is not finite shows as 0, matching where the slider opens.
    f64 shown = std::isfinite(calibrationFahrenheit) ? DifferenceInUnit(calibrationFahrenheit, temperatureUnit) : 0;
    // No "-0.0" for a difference that rounds to nothing.
    if (std::fabs(shown) < 0.05) shown = 0;
    tString text = Decimal(shown, 1, language);
    text.Append(' ');
    text += TextString(language, kTextUnitDegree);
    text += tString(TemperatureUnitLetter(temperatureUnit));
    return text;
}
