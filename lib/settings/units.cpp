/*
 * Keeps the display-unit choices as one record in the record store and supplies the depth and
 * temperature conversions. Loading starts from the zero defaults and lets a record that is found
 * overwrite them. Saving and loading both pass through tPackedOptions and the two stream
 * operators, which share one field order. Applying a preset changes settings in memory only, so a
 * caller that wants them kept has to save them afterwards.
 */
#include "lib/settings/units.h"

#include <cstring>

#include "lib/settings/packed_options.h"
#include "lib/settings/settings_record.h"

namespace {

const UnitsSettings kDefaults{};

// Preset choices for choices 1..6 (index 4 unused: presets keep the depth scale).
constexpr i32 kPresetOne[kUnitsChoiceCount] = {1, 0, 1, 0, 0, 1};
constexpr i32 kPresetTwo[kUnitsChoiceCount] = {2, 2, 2, 1, 0, 2};
constexpr i32 kPresetOther[kUnitsChoiceCount] = {0, 0, 0, 0, 0, 0};

// The stored order of the choices.
constexpr i32 kStreamOrder[kUnitsChoiceCount] = {0, 1, 2, 3, 5, 4};

} // namespace

const UnitsSettings* GetUnitsDefaults() { return &kDefaults; }

void LoadUnitsSettings(UnitsSettings& out) {
    out = kDefaults;
    tPackedOptions record;
    if (SettingsRecords().ReadItem(kUnitsRecord, 0, record) != kReadItemFound) return;
    record >> out;
}

u32 SaveUnitsSettings(const UnitsSettings& settings) {
    tPackedOptions record;
    record << settings;
    return SettingsRecords().WriteItem(kUnitsRecord, 0, record);
}

void ApplyUnitsPreset(UnitsSettings& out, i32 preset, UnitsSettings& record) {
    // A preset other than 1 or 2 takes the all-zero row, so 0 and 3 give the same choices.
    const i32* values = preset == 1 ? kPresetOne : (preset == 2 ? kPresetTwo : kPresetOther);
    for (i32 i = 0; i < kUnitsChoiceCount; ++i) {
        if (i != kUnitsDepthScale) record.choice[i] = values[i];
    }
    record.preset = preset;
    record.custom = 0;
    out = record;
}

// The factor multiplies a depth in feet: 60 feet times 1/6 is 10 fathoms, 100 feet times 0.3048 is
// 30.48 metres.
f64 DepthUnitFactor(i32 depthUnit) {
    switch (depthUnit) {
    case kDepthFathoms:
        return 1.0 / 6.0;
    case kDepthMetres:
        return 0.3048;
    default:
        return 1.0;
    }
}

f64 DepthScaleFactor(i32) { return 1.0; }

f64 DisplayDepthFactor(const UnitsSettings& units) {
    return DepthUnitFactor(units.choice[kUnitsDepth]) * DepthScaleFactor(units.choice[kUnitsDepthScale]);
}

f64 CelsiusToFahrenheit(f64 t) { return t * 1.8 + 32.0; }
f64 FahrenheitToCelsius(f64 t) { return (t - 32.0) * 0.5555555555555556; }
f64 CelsiusToKelvin(f64 t) { return t + 273.15; }
f64 KelvinToCelsius(f64 t) { return t - 273.15; }
f64 FahrenheitToKelvin(f64 t) { return (t - 32.0) * 0.5555555555555556 + 273.15; }
f64 KelvinToFahrenheit(f64 t) { return (t - 273.15) * 1.8 + 32.0; }

tSerialize& operator<<(tSerialize& s, const UnitsSettings& u) {
    for (i32 index : kStreamOrder) WriteEnum16(s, u.choice[index]);
    WriteEnum16(s, u.preset);
    return s << static_cast<bool>(u.custom != 0);
}

tSerialize& operator>>(tSerialize& s, UnitsSettings& u) {
    // Has to walk the same table as the writer; a plain 0 to 5 loop would exchange choices 4 and
    // 5.
    for (i32 index : kStreamOrder) ReadEnum16(s, u.choice[index]);
    ReadEnum16(s, u.preset);
    bool custom = u.custom != 0;
    s >> custom;
    u.custom = custom ? 1 : 0;
    return s;
}

tSerialize& WriteValueAndWord(tSerialize& s, const tValueAndWord& v) {
    // Splitting an unsigned copy keeps the sign out of the shift: -2 goes out as 0xFFFE, then
    // 0xFFFF.
    const u32 value = static_cast<u32>(v.value);
    return s << static_cast<u16>(value & 0xFFFF) << static_cast<u16>(value >> 16) << v.word;
}

tSerialize& ReadThreeWords(tSerialize& s, tThreeWords& v) { return s >> v.word[0] >> v.word[1] >> v.word[2]; }

int CompareDescending(const void* a, const void* b) {
    i32 x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    // Comparing instead of subtracting cannot overflow; x = 3 and y = 7 give 1, which puts 7
    // first.
    return (y > x) - (y < x);
}
