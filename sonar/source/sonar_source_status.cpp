/*
 * Holds the latest sonar values for readers on other tasks, with one mutex around each read and
 * write. Columns are stored whole per channel and replaced by the next one. Readers take copies
 * under the same hold, so they never see half of an old column and half of a new one.
 */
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

void tSonarSourceStatus::StoreAmplitudeColumn(u32 channel, const tSonarAmplitudeColumn& column) {
    if (channel >= kSonarSourceChannels) return;
    tMutexGuard guard(lock_);
    tSonarAmplitudeColumn& kept = columns_[channel];
    kept = column;
    // Cut to the array's size, 2000 becoming 1920, because ReadChannel uses this count as its copy
    // length.
    kept.sampleCount = std::min(column.sampleCount, kSonarSourceColumnSamples);
}

tSonarChannelStatus tSonarSourceStatus::ReadChannel(u32 channel, u8* copy) {
    if (channel >= kSonarSourceChannels) return {};
    tMutexGuard guard(lock_);
    const tSonarAmplitudeColumn& c = columns_[channel];
    tSonarChannelStatus s;
    s.sampleCount = c.sampleCount;
    // This points into the stored column and outlives the lock; the copy below is made while the
    // lock is still held.
    s.samples = c.sampleCount ? c.samples : nullptr;
    if (copy && s.sampleCount) std::memcpy(copy, c.samples, s.sampleCount);
    return s;
}

bool tSonarSourceStatus::ReadAmplitudeColumn(u32 slot, tSonarAmplitudeColumn* out) {
    if (!out) return false;
    if (slot >= kSonarSourceChannels) {
        *out = tSonarAmplitudeColumn{};
        return false;
    }
    tMutexGuard guard(lock_);
    *out = columns_[slot];
    // Before the first column the result is false, though *out has been overwritten with the empty
    // column.
    return out->sampleCount > 0;
}

void tSonarSourceStatus::Clear() {
    tMutexGuard guard(lock_);
    override_ = 0;
    supplyVoltage_ = 0;
    for (tSonarAmplitudeColumn& c : columns_) c = tSonarAmplitudeColumn{};
}
