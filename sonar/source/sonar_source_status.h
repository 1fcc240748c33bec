// The sonar source status shared with the sonar windows: an override flag (values are
// shown whatever their valid flag), the supply voltage in hundredths of a volt, and per
// sonar channel the sample count and samples of its latest column. Every access takes
// the status's task mutex; a channel's samples stay valid until the next column of that
// channel, so a reader copies them while it holds the status (ReadChannel).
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

class tSonarSourceStatus {
public:
    tSonarSourceStatus() = default;
    tSonarSourceStatus(const tSonarSourceStatus&) = delete;
    tSonarSourceStatus& operator=(const tSonarSourceStatus&) = delete;

    void SetOverride(u8 on);
    u8 Override();
    void SetSupplyVoltage(i32 hundredths);
    i32 SupplyVoltage();

    // A channel's latest column (a channel above 1 is ignored); at most 1920 samples kept.
    void StoreChannelColumn(u32 channel, const u8* samples, u16 count);
    // The channel's record; with `copy`, also its samples (room for 1920) copied under the
    // same hold. A channel above 1 reads as nothing.
    tSonarChannelStatus ReadChannel(u32 channel, u8* copy = nullptr);

    void Clear();

private:
    tMutex lock_;
    u8 override_ = 0;
    i32 supplyVoltage_ = 0;
    u16 counts_[kSonarSourceChannels] = {};
    u8 samples_[kSonarSourceChannels][kSonarSourceColumnSamples] = {};
};
