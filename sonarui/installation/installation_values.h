// The installation dialog's arithmetic: record 10's values as the sliders show them in
// the user's units, back again, and the sliders' value labels.
//
//   keel offset: inches (-120..120), or centimetres (-300..300) when depths are in metres;
//   water speed calibration: percent, -99..99;
//   temperature calibration: tenths of a degree of the temperature unit, +-100 in
//   Fahrenheit, +-55 in Celsius and Kelvin (ten Fahrenheit degrees).
// Stored values outside a slider's range, or not numbers, open at its end or at 0.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

struct tSliderRange {
    i16 minimum = 0;
    i16 maximum = 0;
};

// Keel offset.
tSliderRange KeelSliderRange(i32 depthUnit);
i16 KeelSliderValue(f32 keelFeet, i32 depthUnit);
f32 KeelFeetOf(i16 value, i32 depthUnit);
// "0.30 m" in metres; otherwise whole feet (3 wide, "-0" for an offset under a foot
// below 0), the foot mark, a blank, the inches (2 wide) and the inch mark.
tString KeelLabel(i16 value, i32 depthUnit, u32 language);

// Water speed calibration.
tSliderRange SpeedSliderRange();
i16 SpeedSliderValue(i16 percent);
tString SpeedLabel(i16 value);

// Temperature calibration, a Fahrenheit difference.
tSliderRange TemperatureSliderRange(i32 temperatureUnit);
i16 TemperatureSliderValue(f32 calibrationFahrenheit, i32 temperatureUnit);
f32 TemperatureCalibrationOf(i16 value, i32 temperatureUnit);
// The difference in the unit with one decimal, a blank, the degree sign and the unit's
// letter ("0.5 °C").
tString TemperatureLabel(f32 calibrationFahrenheit, i32 temperatureUnit, u32 language);
// The unit's letter: "F", "C" or "K" (Fahrenheit for an unknown unit).
const char* TemperatureUnitLetter(i32 temperatureUnit);
