/*
 * Holds the latest sonar columns, sensitivities and keel offset behind one mutex, so that a writer
 * and its readers can be on different tasks. Values are copied in and out under the lock, and no
 * pointer into the arrays is handed out. Frequency indices pass through FrequencySlot before they
 * touch an array.
 */
#include "sonar/source/sonar_data_source.h"

#include <algorithm>
#include <cstring>

namespace {

u32 FrequencySlot(u32 frequency) { return frequency < kSonarSourceFrequencies ? frequency : 0; }

} // namespace

void tSonarDataSource::StoreColumn(u32 frequency, f32 rangeTop, f32 rangeBottom, const u8* samples, u16 count) {
    // Null samples count as an empty column, whatever count says; a count of 2000 becomes 1920.
    const u16 kept = samples ? std::min(count, kSonarSourceColumnSamples) : 0;
    tMutexGuard guard(lock_);
    tSonarSourceColumn& c = columns_[FrequencySlot(frequency)];
    c.rangeTop = rangeTop;
    c.rangeBottom = rangeBottom;
    c.sampleCount = kept;
    if (kept) std::memcpy(c.samples, samples, kept);
    // Clearing the tail keeps samples of a longer earlier column from showing below a shorter new
    // one.
    std::memset(c.samples + kept, 0, kSonarSourceColumnSamples - kept);
}

void tSonarDataSource::ReadColumn(u32 frequency, tSonarSourceColumn* out) {
    // The whole column is copied under the lock, so its range and samples belong together.
    tMutexGuard guard(lock_);
    *out = columns_[FrequencySlot(frequency)];
}

void tSonarDataSource::StoreSensitivity(u32 frequency, u32 variant, u16 value) {
    if (variant >= kSonarSourceVariants) return;
    tMutexGuard guard(lock_);
    sensitivity_[FrequencySlot(frequency)][variant] = std::min<u16>(value, 100);
}

u16 tSonarDataSource::Sensitivity(u32 frequency, u32 variant) {
    if (variant >= kSonarSourceVariants) return 0;
    tMutexGuard guard(lock_);
    return sensitivity_[FrequencySlot(frequency)][variant];
}

void tSonarDataSource::SetKeelOffset(f32 feet) {
    tMutexGuard guard(lock_);
    keelOffset_ = feet;
}

f32 tSonarDataSource::KeelOffset() {
    tMutexGuard guard(lock_);
    return keelOffset_;
}

void tSonarDataSource::Clear() {
    tMutexGuard guard(lock_);
    for (tSonarSourceColumn& c : columns_) c = tSonarSourceColumn{};
    std::memset(sensitivity_, 0, sizeof sensitivity_);
    keelOffset_ = 0;
}
