// The sonar data source of the EventGenerator: what the sonar windows read of the live
// sonar besides the data values. Per operating frequency the latest column (its range
// and 1920 samples) and, per frequency and pane variant, the current sensitivity; the
// keel offset of the installation. Written on the EventGenerator task from the Sonar
// notices, read by the windows; every access takes the source's task mutex.
#pragma once

#include "kernel/mutex.h"
#include "kernel/types.h"

inline constexpr u32 kSonarSourceFrequencies = 5;
inline constexpr u32 kSonarSourceVariants = 3;
inline constexpr u16 kSonarSourceColumnSamples = 1920;

// One frequency's latest column.
struct tSonarSourceColumn {
    f32 rangeTop = 0;    // feet
    f32 rangeBottom = 0; // feet
    u16 sampleCount = 0; // 0 until a column came
    u8 samples[kSonarSourceColumnSamples] = {};
};

class tSonarDataSource {
public:
    tSonarDataSource() = default;
    tSonarDataSource(const tSonarDataSource&) = delete;
    tSonarDataSource& operator=(const tSonarDataSource&) = delete;

    // A new column of a frequency; an index above 4 is frequency 0's. Samples past 1920
    // are dropped; the rest of the column is cleared.
    void StoreColumn(u32 frequency, f32 rangeTop, f32 rangeBottom, const u8* samples, u16 count);
    // Copies a frequency's latest column out.
    void ReadColumn(u32 frequency, tSonarSourceColumn* out);

    // Sensitivity 0..100 of a frequency and pane variant (a value above 100 is kept at
    // 100; a variant above 2 is ignored on store and reads 0).
    void StoreSensitivity(u32 frequency, u32 variant, u16 value);
    u16 Sensitivity(u32 frequency, u32 variant);

    void SetKeelOffset(f32 feet);
    f32 KeelOffset();

    // Everything back to nothing received.
    void Clear();

private:
    tMutex lock_;
    tSonarSourceColumn columns_[kSonarSourceFrequencies];
    u16 sensitivity_[kSonarSourceFrequencies][kSonarSourceVariants] = {};
    f32 keelOffset_ = 0;
};
