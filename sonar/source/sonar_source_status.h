// The sonar source status shared with the sonar windows: an override flag (values are
// shown whatever their valid flag), the supply voltage in hundredths of a volt, and per
// sonar channel (the windows' column slot 0 or 1) its latest column: the samples with
// the range, gain byte, noise floor and bottom of that column, which the amplitude
// column draws. Every access takes the status's task mutex; a channel's samples stay
// valid until the next column of that channel, so a reader copies them while it holds the
// status (ReadChannel, ReadAmplitudeColumn).
#pragma once

#include "kernel/mutex.h"
#include "kernel/types.h"
#include "sonar/source/sonar_data_source.h"

inline constexpr u32 kSonarSourceChannels = 2;

// A channel's record: the count and the samples of its latest column (null until one came).
struct tSonarChannelStatus {
    u16 sampleCount = 0;
    const u8* samples = nullptr;
};

// A channel's latest column as the amplitude column draws it.
struct tSonarAmplitudeColumn {
    f32 rangeStart = 0;     // feet: record 7's range when the column was processed
    f32 rangeEnd = 0;
    u8 threshold = 0;       // the column's gain byte
    u16 boundaryIndex = 0;  // the bottom's sample index; 0 when the bottom was not locked
    u16 sampleCount = 0;    // 0 until a column came
    u8 samples[kSonarSourceColumnSamples] = {};
    u8 noiseFloor[kSonarSourceColumnSamples] = {}; // the floor level at each sample
};

class tSonarSourceStatus {
public:
    tSonarSourceStatus() = default;
    tSonarSourceStatus(const tSonarSourceStatus&) = delete;
    tSonarSourceStatus& operator=(const tSonarSourceStatus&) = delete;

    void SetOverride(u8 on);
    u8 Override();
    void SetSupplyVoltage(i32 hundredths);
    i32 SupplyVoltage();

    // A channel's latest column (a channel above 1 is ignored); at most 1920 samples kept,
    // with their noise floor levels. The other fields are kept as given.
    void StoreAmplitudeColumn(u32 channel, const tSonarAmplitudeColumn& column);
    // The channel's record; with `copy`, also its samples (room for 1920) copied under the
    // same hold. A channel above 1 reads as nothing.
    tSonarChannelStatus ReadChannel(u32 channel, u8* copy = nullptr);
    // Everything the amplitude column needs of a column slot (0 or 1), copied under one
    // hold; false, with an empty column, for a slot above 1 or before its first column.
    bool ReadAmplitudeColumn(u32 slot, tSonarAmplitudeColumn* out);

    void Clear();

private:
    tMutex lock_;
    u8 override_ = 0;
    i32 supplyVoltage_ = 0;
    tSonarAmplitudeColumn columns_[kSonarSourceChannels];
};
