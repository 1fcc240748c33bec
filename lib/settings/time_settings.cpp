/*
 * Moves the clock and time zone settings between their structs and the settings port, using a
 * temporary tPackedOptions as the byte form. Both loaders fill in the defaults first and then read
 * over them, so the caller gets a complete struct even from a missing record. The stream operators
 * define the stored layout, so reordering their fields would misread existing records.
 */
#include "lib/settings/time_settings.h"

#include <atomic>

#include "lib/settings/packed_options.h"
#include "lib/settings/settings_record.h"

namespace {
constinit std::atomic<u16> gDefaultFlag{0};
}

void SetClockSettingsDefaultFlag(u16 flag) { gDefaultFlag.store(flag, std::memory_order_relaxed); }

tClockSettings DefaultClockSettings() {
    tClockSettings c;
    // Fetched on each call, so a changed flag applies to later defaults only.
    c.flag = gDefaultFlag.load(std::memory_order_relaxed);
    return c;
}

void LoadClockSettings(tClockSettings& out) {
    out = DefaultClockSettings();
    // A new stream reads from position 0 and ReadItem leaves that alone, so no Rewind is needed.
    tPackedOptions record;
    if (SettingsRecords().ReadItem(kClockSettingsRecord, 0, record) != kReadItemFound) {
        // Reached on any read failure. The write's result is dropped, as `out` already holds
        // usable defaults.
        SaveClockSettings(out);
        return;
    }
    // A short record keeps the defaults of the fields it lacks.
    record >> out;
}

u32 SaveClockSettings(const tClockSettings& settings) {
    tPackedOptions record;
    record << settings;
    return SettingsRecords().WriteItem(kClockSettingsRecord, 0, record);
}

void LoadTimeZone(tTimeZoneSettings& out) {
    out = tTimeZoneSettings{};
    tPackedOptions record;
    if (SettingsRecords().ReadItem(kTimeZoneRecord, 0, record) != kReadItemFound) return;
    record >> out;
}

u32 SaveTimeZone(const tTimeZoneSettings& settings) {
    tPackedOptions record;
    record << settings;
    return SettingsRecords().WriteItem(kTimeZoneRecord, 0, record);
}

// The default mode 1 and flag 0 are stored as 01 00 00 00.
tSerialize& operator<<(tSerialize& s, const tClockSettings& c) { return s << c.mode << c.flag; }
tSerialize& operator>>(tSerialize& s, tClockSettings& c) { return s >> c.mode >> c.flag; }
tSerialize& operator<<(tSerialize& s, const tTimeZoneSettings& z) { return s << z.zone << z.daylight; }
tSerialize& operator>>(tSerialize& s, tTimeZoneSettings& z) { return s >> z.zone >> z.daylight; }
