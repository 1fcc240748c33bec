/*
 * Turns Sonar notices into stored readings, calibrated data values, columns for the windows and
 * the log, and broadcast events. OnNotice picks the handler by message id; the depth, temperature
 * and speed handlers first keep the raw reading under lock_, then store a calibrated value or,
 * with the sonar stopped, withdraw it. Because the raw readings are kept, SetInstallation can
 * apply new calibrations to them through StoreReadingsAgain. Release shuts the notice path, and
 * Reset opens it again with the kept state cleared.
 */
#include "sonar/source/sonar_source.h"

#include "kernel/global_object.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/event_generator_server.h"
#include "services/sonar_log/sonar_log_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constinit tGlobal<tSonarSource> gSource("sonar source");

// A data item of the unit's own sonar.
void StoreOwn(u32 type, u8 modifier, f64 value) { StoreDataValue(DeviceDataIdentWithModifier(type, modifier), value); }

// Whether the unit's own data item still serves reads (a reading stored again must not
// bring a stale one back).
bool OwnValueValid(u32 type, u8 modifier) {
    tDataValue value;
    return GetDataValue(value, DeviceDataIdentWithModifier(type, modifier), kDataThisDevice) && value.IsValid();
}

// The unit's own data item no longer serves as valid (until the next store).
void WithdrawOwn(u32 type, u8 modifier) { WithdrawDataValue(DeviceDataIdentWithModifier(type, modifier)); }

// A calibration that is not a number counts as none, so a damaged record cannot spoil
// the readings.
f64 FiniteOrZero(f32 v) { return std::isfinite(v) ? f64(v) : 0.0; }

} // namespace

f64 CalibratedDepth(f32 depthFeet, const tSonarInstallation& installation) {
    return f64(depthFeet) + FiniteOrZero(installation.keelOffset);
}

f64 CalibratedWaterSpeed(f32 knots, const tSonarInstallation& installation) {
    // The limit keeps the factor above zero: -150 is held to -99, which leaves a hundredth of the
    // speed. A calibration of 10 turns 5 knots into 5.5.
    const i32 percent = std::clamp<i32>(installation.speedCalibration, -kSpeedCalibrationLimit, kSpeedCalibrationLimit);
    return f64(knots) * (100 + percent) / 100.0;
}

f64 CalibratedWaterTemperature(f32 celsius, const tSonarInstallation& installation) {
    // The calibration is a difference in Fahrenheit degrees, so it is scaled without the 32 degree
    // shift: 9 adds 5 degrees Celsius.
    return f64(celsius) + FiniteOrZero(installation.temperatureCalibration) * 5.0 / 9.0;
}

void tSonarSource::OnNotice(const tMessage& notice) {
    if (notice.packageId != kMsgSNPackageId || Released()) return;
    switch (notice.messageId) {
    case kMsgSNNewDepth: OnNewDepth(static_cast<const tMsgSNNewDepth&>(notice)); break;
    case kMsgSNNewTemperature: OnNewTemperature(static_cast<const tMsgSNNewTemperature&>(notice)); break;
    case kMsgSNNewWaterSpeed: OnNewWaterSpeed(static_cast<const tMsgSNNewWaterSpeed&>(notice)); break;
    case kMsgSNRangeCellUpdate: OnRangeCells(static_cast<const tMsgSNRangeCellUpdate&>(notice)); break;
    case kMsgSNNewSensitivity: OnNewSensitivity(static_cast<const tMsgSNNewSensitivity&>(notice)); break;
    case kMsgSNChartUpdate: OnChartUpdate(); break;
    default: break;
    }
}

void tSonarSource::OnNewDepth(const tMsgSNNewDepth& m) {
    {
        // The depths and the channel frequencies are kept even when the depth is not valid; the
        // valid flags travel with the values.
        tMutexGuard guard(lock_);
        readings_.depth = {m.depth, m.valid};
        readings_.alternateDepth = {m.alternateDepth, m.alternateValid};
        channelB_ = m.channelB;
        channelC_ = m.channelC;
    }
    // Read once for the alarm, the stopped sonar's readings and the automatic range.
    u32 preset = 0;
    const tSonarRecord7 range = CurrentRange(&preset);
    const bool stopped = range.sonarOn == 0;
    // The alarm watch runs before the validity check, so it is also told of notices without a
    // valid depth.
    WatchShallowWater(m, !stopped);
    if (!m.valid) {
        // While the sonar runs, an invalid depth leaves the last data value in place; it is
        // withdrawn here just when the sonar is stopped.
        if (stopped && OwnValueValid(kDataDepth, 0)) WithdrawOwn(kDataDepth, 0);
        return;
    }
    StoreOwn(kDataDepth, 0, CalibratedDepth(m.depth, Installation()));
    // The range is the transducer's: it follows the depth below it.
    FollowDepth(m.depth, preset, range);
}

void tSonarSource::OnNewTemperature(const tMsgSNNewTemperature& m) {
    {
        tMutexGuard guard(lock_);
        readings_.temperatures = m.temperatures;
    }
    const tSonarReading& water = m.temperatures.pairs[0];
    if (water.valid) {
        StoreOwn(kDataTemperature, kTemperatureWater, CalibratedWaterTemperature(water.value, Installation()));
    } else if (OwnValueValid(kDataTemperature, kTemperatureWater) && SonarStopped()) {
        // The data value is checked first, so SonarStopped is not asked when there is nothing to
        // withdraw.
        WithdrawOwn(kDataTemperature, kTemperatureWater);
    }
}

void tSonarSource::OnNewWaterSpeed(const tMsgSNNewWaterSpeed& m) {
    {
        tMutexGuard guard(lock_);
        readings_.speed = {m.speed, m.valid};
    }
    if (m.valid) {
        StoreOwn(kDataSpeed, kSpeedWater, CalibratedWaterSpeed(m.speed, Installation()));
    } else if (OwnValueValid(kDataSpeed, kSpeedWater) && SonarStopped()) {
        WithdrawOwn(kDataSpeed, kSpeedWater);
    }
}

void tSonarSource::OnRangeCells(const tMsgSNRangeCellUpdate& m) {
    const u8* samples = m.samples.Data();
    // Without samples the count is 0, and the stored column gets the new range with cleared
    // samples.
    const u16 count = samples ? m.sampleCount : 0;
    dataSource_.StoreColumn(m.alternateIndex, m.rangeStart, m.rangeEnd, samples, count);
    StoreAmplitudeColumn(m, count);
    status_.SetSupplyVoltage(EventGenerator().SupplyVoltage());
    // The log takes channel 0 alone, and no column without samples; the stores above are done for
    // either channel.
    if (m.channelIndex != 0 || !samples) return;

    tSonarLogReadings log;
    {
        // The readings are copied under the lock and handed to the recorder after it is let go.
        tMutexGuard guard(lock_);
        for (int i = 0; i < kSonarTemperatureCount; ++i) {
            log.sensors[i] = {readings_.temperatures.pairs[i].valid, readings_.temperatures.pairs[i].value};
        }
        log.sensors[kSonarLogWaterSpeed] = {readings_.speed.valid, readings_.speed.value};
        log.depth = readings_.depth.value;
        log.depthValid = readings_.depth.valid;
    }
    // The log gets the raw readings: the calibrations of record 10 are not applied to them.
    SonarLogRecorder().AddColumn(tSonarLogColumn{m.rangeStart, m.rangeEnd, samples, count}, log);
}

void tSonarSource::StoreAmplitudeColumn(const tMsgSNRangeCellUpdate& m, u16 count) {
    tSonarAmplitudeColumn column;
    column.rangeStart = m.rangeStart;
    column.rangeEnd = m.rangeEnd;
    column.threshold = m.flag;
    // Without bottom lock the boundary index is 0, whatever cellEnd holds.
    column.boundaryIndex = m.bottomLocked ? m.cellEnd : 0;
    // The count is cut to the column's size before the copies below use it as their length.
    column.sampleCount = std::min(count, kSonarSourceColumnSamples);
    if (column.sampleCount) std::memcpy(column.samples, m.samples.Data(), column.sampleCount);
    // The noise floor is copied at the samples' length, so it must hold at least that many bytes.
    if (column.sampleCount && !m.noiseFloor.IsNull())
        std::memcpy(column.noiseFloor, m.noiseFloor.Data(), column.sampleCount);
    status_.StoreAmplitudeColumn(m.channelIndex, column);
}

void tSonarSource::OnNewSensitivity(const tMsgSNNewSensitivity& m) { StoreSensitivities(m.sensitivities); }

// When both channels are on the same frequency, channel 1 is written last and its sensitivities
// stay in the data source. The values are stored before the comparison because a channel may have
// changed frequency while its sensitivities stayed equal.
void tSonarSource::StoreSensitivities(const tSonarSensitivities& sensitivities) {
    u32 frequency[2];
    ChannelFrequencies(&frequency[0], &frequency[1]);
    for (u32 channel = 0; channel < 2; ++channel) {
        for (u32 variant = 0; variant < kSonarSourceVariants; ++variant) {
            dataSource_.StoreSensitivity(frequency[channel], variant, sensitivities.values[channel][variant]);
        }
    }
    // Windows that show a sensitivity (the adjust dialog) refresh on a change.
    if (sensitivities == lastSensitivities_) return;
    lastSensitivities_ = sensitivities;
    EventGenerator().BroadcastEvent(kEventSensitivityChanged);
}

void tSonarSource::SetAlarmSettings(const tAlarmSettings& record) {
    tMutexGuard guard(lock_);
    alarms_ = record;
}

void tSonarSource::SetInstallation(const tSonarInstallation& record) {
    {
        tMutexGuard guard(lock_);
        installation_ = record;
    }
    // StoreReadingsAgain takes lock_ itself, so it is called after the block above has let go of
    // it, with the new record already in place.
    dataSource_.SetKeelOffset(record.keelOffset);
    StoreReadingsAgain();
}

// Works from the raw readings, so calibrations do not add up: at a raw depth of 10 feet, changing
// the keel offset from 2 to 3 stores 13, not 15.
void tSonarSource::StoreReadingsAgain() {
    tSonarSourceReadings r;
    tSonarInstallation installation;
    {
        tMutexGuard guard(lock_);
        r = readings_;
        installation = installation_;
    }
    if (r.depth.valid && OwnValueValid(kDataDepth, 0))
        StoreOwn(kDataDepth, 0, CalibratedDepth(r.depth.value, installation));
    const tSonarReading& water = r.temperatures.pairs[0];
    if (water.valid && OwnValueValid(kDataTemperature, kTemperatureWater))
        StoreOwn(kDataTemperature, kTemperatureWater, CalibratedWaterTemperature(water.value, installation));
    if (r.speed.valid && OwnValueValid(kDataSpeed, kSpeedWater))
        StoreOwn(kDataSpeed, kSpeedWater, CalibratedWaterSpeed(r.speed.value, installation));
}

tAlarmSettings tSonarSource::AlarmSettings() {
    tMutexGuard guard(lock_);
    return alarms_;
}

tSonarInstallation tSonarSource::Installation() {
    tMutexGuard guard(lock_);
    return installation_;
}

tSonarSourceReadings tSonarSource::Readings() {
    tMutexGuard guard(lock_);
    return readings_;
}

// Both indices are read under one lock, so the pair comes from the same depth notice.
void tSonarSource::ChannelFrequencies(u32* b, u32* c) {
    tMutexGuard guard(lock_);
    *b = channelB_;
    *c = channelC_;
}

// OnNotice tests the flag on entry, so a notice already being handled still runs to its end.
void tSonarSource::Release() { released_.store(true, std::memory_order_release); }

void tSonarSource::Reset() {
    released_.store(false, std::memory_order_release);
    tHandle views[2];
    {
        tMutexGuard guard(lock_);
        readings_ = {};
        channelB_ = channelC_ = 0;
        alarms_ = {};
        installation_ = {};
        for (int i = 0; i < 2; ++i) {
            // The local copy keeps a use of the view, so releasing the member under the lock is
            // not the last one.
            views[i] = primaryViews_[i];
            primaryViews_[i].Release();
        }
        lastChartEvent_ = 0;
        // With the remembered sensitivities cleared, the next set that differs from the defaults
        // is broadcast as a change.
        lastSensitivities_ = {};
        shallow_ = {};
    }
    // The last uses go outside the source's lock: a view's destruction takes the sonar
    // server's mutex.
    for (tHandle& view : views) view.Release();
    dataSource_.Clear();
    status_.Clear();
}

tSonarSource& SonarSource() { return *gSource; }
void BuildSonarSource() { gSource.Build(); }
void ReleaseSonarSources() { SonarSource().Release(); }

