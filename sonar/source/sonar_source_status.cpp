#include "sonar/source/sonar_source_status.h"

#include <algorithm>
#include <cstring>

void tSonarSourceStatus::SetOverride(u8 on) {
    tMutexGuard guard(lock_);
    override_ = on;
}

u8 tSonarSourceStatus::Override() {
    tMutexGuard guard(lock_);
    return override_;
}

void tSonarSourceStatus::SetSupplyVoltage(i32 hundredths) {
    tMutexGuard guard(lock_);
    supplyVoltage_ = hundredths;
}

i32 tSonarSourceStatus::SupplyVoltage() {
    tMutexGuard guard(lock_);
    return supplyVoltage_;
}

void tSonarSourceStatus::StoreChannelColumn(u32 channel, const u8* samples, u16 count) {
    if (channel >= kSonarSourceChannels) return;
    const u16 kept = samples ? std::min(count, kSonarSourceColumnSamples) : 0;
    tMutexGuard guard(lock_);
    counts_[channel] = kept;
    if (kept) std::memcpy(samples_[channel], samples, kept);
}

tSonarChannelStatus tSonarSourceStatus::ReadChannel(u32 channel, u8* copy) {
    if (channel >= kSonarSourceChannels) return {};
    tMutexGuard guard(lock_);
    tSonarChannelStatus s;
    s.sampleCount = counts_[channel];
    s.samples = counts_[channel] ? samples_[channel] : nullptr;
    if (copy && s.sampleCount) std::memcpy(copy, samples_[channel], s.sampleCount);
    return s;
}

void tSonarSourceStatus::Clear() {
    tMutexGuard guard(lock_);
    override_ = 0;
    supplyVoltage_ = 0;
    std::memset(counts_, 0, sizeof counts_);
    std::memset(samples_, 0, sizeof samples_);
}
