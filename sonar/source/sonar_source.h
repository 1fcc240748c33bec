// The EventGenerator's sonar source: it applies the sonar settings at the EventGenerator's
// start-up step, subscribes the EventGenerator's mailbox to the Sonar notices and turns
// those notices into what the rest of the unit reads of the live sonar:
//   - depth, water temperature and water speed into the data values (5/0 feet, 4/0
//     degrees Celsius, 3/1 knots; services/data/data_values.h), valid readings only,
//     with the installation's calibrations (record 10) applied; a reading that is not
//     valid while the sonar is stopped withdraws its data value at once;
//   - channel 0's range cells, with the latest readings, to the sonar log recorder;
//   - the sonar data source (latest column per frequency, sensitivity per frequency and
//     pane variant, keel offset) and the sonar source status (latest column per channel
//     with its range, gain byte, noise floor and bottom; supply voltage) that the sonar
//     windows read (the amplitude column: Status().ReadAmplitudeColumn).
// It also keeps the alarm settings (record 9) and the installation (record 10) it is
// handed, makes the two primary chart views (one per channel) that every column is drawn
// into, turns each chart update into the windows' redraw event, and runs the automatic
// range: a valid depth below the transducer moves the range end along the ladder of the
// user's depth unit, while the sonar runs. It raises the shallow-water alarm
// (shallow_alarm.h) on the depths.
//
// It lives in the sonar layer and joins the EventGenerator through its hooks
// (InstallSonarSource); the notices arrive on the EventGenerator task.
#pragma once

#include "kernel/handle.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "services/event_generator/event_generator_records.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/records/sonar_records.h"
#include "sonar/source/shallow_alarm.h"
#include "sonar/source/sonar_data_source.h"
#include "sonar/source/sonar_source_status.h"

#include <atomic>

// The code the source subscribes with on every Sonar list.
inline constexpr u16 kSonarSourceNoticeCode = 22;

// The primary chart views: 1920 sample rows (the display column) by 960 columns.
inline constexpr u16 kSonarPrimaryViewRows = 1920;
inline constexpr u16 kSonarPrimaryViewColumns = 960;
inline constexpr u16 kSonarPrimaryViewLevel = 2;

// The windows' broadcast events of a chart update: 3, or 4 for every other update while
// the EventGenerator's mailbox holds 40 messages or more (windows that listen to 3 only
// then redraw at half the rate); 8 after the automatic range saved a new record 7.
inline constexpr u32 kEventChartUpdate = 3;
inline constexpr u32 kEventChartUpdateBusy = 4;
inline constexpr u32 kEventRangeChanged = 8;
// Broadcast when a sensitivity the data source holds changed.
inline constexpr u32 kEventSensitivityChanged = 7;
inline constexpr u32 kChartUpdateBusyBacklog = 40;

// The readings as the data values hold them, from the transducer's and record 10: the
// depth below the surface (depth + keel offset, feet), the water speed calibrated by
// percent (x (100 + c) / 100, c held to -99..99, knots) and the water temperature
// corrected by the Fahrenheit difference (+ t x 5/9, degrees Celsius). A calibration
// that is not a number counts as 0.
inline constexpr i32 kSpeedCalibrationLimit = 99;
f64 CalibratedDepth(f32 depthFeet, const tSonarInstallation& installation);
f64 CalibratedWaterSpeed(f32 knots, const tSonarInstallation& installation);
f64 CalibratedWaterTemperature(f32 celsius, const tSonarInstallation& installation);

// The latest readings as the notices gave them.
struct tSonarSourceReadings {
    tSonarReading depth;
    tSonarReading alternateDepth;
    tSonarTemperatures temperatures;
    tSonarReading speed;
};

class tSonarSource {
public:
    tSonarSource() = default;
    tSonarSource(const tSonarSource&) = delete;
    tSonarSource& operator=(const tSonarSource&) = delete;

    // The start-up step: ApplySonarSettings, SetUp, then CreatePrimaryViews on the
    // EventGenerator's mailbox.
    void StartUp(tMailboxId mailbox);
    // Reads records 108 and 5 (the channels' frequency indices b and c), takes records 9
    // and 10 and subscribes the mailbox to the depth, temperature, water speed, range-cell
    // (full 1920-sample rows) and sensitivity notices; the sensitivities start as the
    // server holds them (no notice comes while the sonar makes no columns). False when a
    // subscription was refused (the others stay).
    bool SetUp(tMailboxId mailbox);
    // Makes the primary view of each channel (1920 rows by 960 columns, level 2, top row
    // 0, owner pair {0, 0}, frequency 0, not scaled) and registers it for chart updates
    // with the mailbox. False when a view was refused or not registered (a view made
    // is kept either way).
    bool CreatePrimaryViews(tMailboxId mailbox);
    // The primary view of channel 0 or 1 (empty before CreatePrimaryViews or when it was
    // refused; a channel above 1 reads as empty).
    tHandle PrimaryView(u32 channel);

    // A Sonar notice handed on by the EventGenerator task (other messages are ignored).
    void OnNotice(const tMessage& notice);

    // Records 9 and 10 as set; the installation's keel offset goes to the data source,
    // and the latest valid readings whose data values still serve are stored again with
    // the new calibrations.
    void SetAlarmSettings(const tAlarmSettings& record);
    void SetInstallation(const tSonarInstallation& record);
    tAlarmSettings AlarmSettings();
    tSonarInstallation Installation();

    tSonarSourceReadings Readings();
    // The frequency indices of channels 0 and 1 (record 5's b and c, then the depth
    // notices').
    void ChannelFrequencies(u32* b, u32* c);

    tSonarDataSource& DataSource() { return dataSource_; }
    tSonarSourceStatus& Status() { return status_; }

    // Stops the live sonar feeding the unit until the next Reset (a software update runs):
    // every later notice is dropped, so no reading, column or chart update comes through.
    // The primary views stay, as the pages below may still draw from them.
    void Release();
    bool Released() const { return released_.load(std::memory_order_acquire); }

    // Back to nothing received, records 9 and 10 at their defaults, the primary views
    // released, the notices taken again.
    void Reset();

private:
    void OnNewDepth(const tMsgSNNewDepth& m);
    void OnNewTemperature(const tMsgSNNewTemperature& m);
    void OnNewWaterSpeed(const tMsgSNNewWaterSpeed& m);
    void OnRangeCells(const tMsgSNRangeCellUpdate& m);
    // The channel's latest column for the amplitude column (`count` samples of m).
    void StoreAmplitudeColumn(const tMsgSNRangeCellUpdate& m, u16 count);
    void OnNewSensitivity(const tMsgSNNewSensitivity& m);
    void StoreSensitivities(const tSonarSensitivities& sensitivities);
    void OnChartUpdate();
    // Record 7 of the current preset (record 108), the range and "Stop sonar"; `preset`
    // gets the preset.
    static tSonarRecord7 CurrentRange(u32* preset);
    // Record 7 of the preset says the sonar is stopped ("Stop sonar").
    static bool SonarStopped();
    // The automatic range for a valid depth in feet (the preset's record 7, as read for
    // the depth notice, and record 4).
    void FollowDepth(f32 depthFeet, u32 preset, tSonarRecord7 range);
    // The shallow-water alarm (record 9) over a depth notice, with the sonar's running
    // state as its range record gives it.
    void WatchShallowWater(const tMsgSNNewDepth& m, bool sonarRunning);
    void StoreReadingsAgain();

    tMutex lock_; // the source object: readings, frequencies, records 9 and 10
    tSonarSourceReadings readings_;
    u32 channelB_ = 0;
    u32 channelC_ = 0;
    tAlarmSettings alarms_;
    tSonarInstallation installation_;

    tSonarDataSource dataSource_;
    tSonarSourceStatus status_;

    tHandle primaryViews_[2];  // under lock_
    u32 lastChartEvent_ = 0;   // the EventGenerator task's only
    // The sensitivities last stored (the EventGenerator task's only): both channels may
    // share a frequency, so the data source alone cannot tell a change.
    tSonarSensitivities lastSensitivities_;
    tShallowAlarmWatch shallow_; // the EventGenerator task's only
    std::atomic<bool> released_{false};
};

tSonarSource& SonarSource();
// The global source (a second call leaves it as it is).
void BuildSonarSource();

// The EventGenerator's sonar sources released: tSonarSource::Release on the global source.
void ReleaseSonarSources();

// The subscriptions of SetUp, through tInterfaceSonar's client operations.
bool SubscribeSonarSource(tMailboxId mailbox);

// The initializer list's entry: the source built and reset, the EventGenerator's sonar
// source hooks (start-up, notices, records 9 and 10) pointed at it, the other hooks kept.
void InstallSonarSource();
