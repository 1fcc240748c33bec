// The units settings: in which units the unit shows its values (record 4, instance 0),
// their presets, and the temperature and depth conversions.
#pragma once

#include "kernel/types.h"

class tSerialize;

inline constexpr u32 kUnitsRecord = 4;

// The six unit choices, by index into UnitsSettings::choice. What each value of a choice
// means belongs to the settings menus and read-outs; the values the core relies on are
// listed with their index.
enum : i32 {
    kUnitsDistance = 0,
    kUnitsSmallDistance = 1,
    kUnitsSpeed = 2,
    kUnitsTemperature = 3, // 0 Fahrenheit, 1 Celsius, 2 Kelvin
    kUnitsDepthScale = 4,  // a second depth factor (1.0 for 0 and 1); presets keep it
    kUnitsDepth = 5,       // 0 feet, 1 fathoms, 2 metres
    kUnitsChoiceCount = 6,
};

enum : i32 {
    kTemperatureFahrenheit = 0,
    kTemperatureCelsius = 1,
    kTemperatureKelvin = 2,
};

enum : i32 {
    kDepthFeet = 0,
    kDepthFathoms = 1,
    kDepthMetres = 2,
};

// Eight 32-bit words: six choices, the preset last applied and the custom flag.
struct UnitsSettings {
    i32 choice[kUnitsChoiceCount] = {};
    i32 preset = 0; // 1, 2, or another value for the third preset
    u8 custom = 0;  // 0 after a preset; the menus set 1 when they change one choice
};

// The all-zero record used when record 4 is missing.
const UnitsSettings* GetUnitsDefaults();
// Reads record 4; when it is missing, the defaults (not written back).
void LoadUnitsSettings(UnitsSettings& out);
// Writes record 4; the menus then save it with SaveItem. Returns the write's code.
u32 SaveUnitsSettings(const UnitsSettings& settings);
// Fills the preset's choices into record (choice 5, the depth scale, stays), sets the
// preset number, clears the custom flag and copies the result to out.
void ApplyUnitsPreset(UnitsSettings& out, i32 preset, UnitsSettings& record);

// Depth conversion from feet: the depth unit's factor times the depth scale's factor.
f64 DepthUnitFactor(i32 depthUnit);   // 1.0, 1/6, 0.3048; 1.0 for other values
f64 DepthScaleFactor(i32 depthScale); // 1.0 for every value the menus offer
f64 DisplayDepthFactor(const UnitsSettings& units);

f64 CelsiusToFahrenheit(f64 t);
f64 FahrenheitToCelsius(f64 t);
f64 CelsiusToKelvin(f64 t);
f64 KelvinToCelsius(f64 t);
f64 FahrenheitToKelvin(f64 t);
f64 KelvinToFahrenheit(f64 t);

// Stream form, 15 bytes: choices 1, 2, 3, 4, 6, 5 as u16 (the last two swapped), the
// preset as u16, the custom flag as one byte. Reading sign-extends each u16.
tSerialize& operator<<(tSerialize& s, const UnitsSettings& u);
tSerialize& operator>>(tSerialize& s, UnitsSettings& u);

// A 32-bit value written as its low then its high u16, followed by a u16; read back as
// three u16.
struct tValueAndWord {
    i32 value = 0;
    u16 word = 0;
};
struct tThreeWords {
    u16 word[3] = {};
};
tSerialize& WriteValueAndWord(tSerialize& s, const tValueAndWord& v);
tSerialize& ReadThreeWords(tSerialize& s, tThreeWords& v);

// qsort comparator for i32 values in descending order: -1, 0 or 1.
int CompareDescending(const void* a, const void* b);
