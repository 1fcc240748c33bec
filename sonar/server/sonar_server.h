// tSonarServer: the one sonar server behind tInterfaceSonar. It holds the settings of
// both sonar channels, the latest readings, the notice subscriber lists, the ping rows,
// the chart table and the per-channel column state.
//
// Locking: tasks reach it under Mutex(). Fields the 50 ms tick reads (it runs in the
// timer interrupt with the kernel lock held and never takes the mutex) are changed by
// tasks with the kernel lock held as well, inside the mutex (lock order: mutex, then
// kernel lock). The subscriber lists are among them: the tick broadcasts sensitivities.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "sonar/chart/chart_table.h"
#include "sonar/gain/sonar_gain.h"
#include "sonar/fish/sonar_fish_state.h"
#include "sonar/history/sample_history.h"
#include "sonar/messages/sonar_readings.h"
#include "sonar/messages/sonar_subscriber_lists.h"
#include "sonar/processing/channel_processing.h"
#include "sonar/records/sonar_client_types.h"
#include "sonar/records/sonar_record_hooks.h"
#include "sonar/records/sonar_records.h"
#include "sonar/scene/row_smoothing.h"
#include "sonar/stream/chart_streams.h"
#include "sonar/replay/sonar_replay.h"
#include "sonar/tick/ping_row.h"
#include "sonar/tick/tick_steps.h"
#include "sonar/views/chart_views_state.h"

inline constexpr i32 kSonarDisplayRows = 1920;
inline constexpr i32 kSonarRawSamples = 2000;
inline constexpr i32 kSonarNoiseSamples = 200;
inline constexpr u16 kSonarComponentType = 18;
inline constexpr u8 kSonarComponentSlots = 128;

// Record 8 as the server applies it.
struct tSonarSimulationState {
    u32 on = 0;                      // simulated or replayed columns run
    u32 fileIndex = 0xFFFFFFFFu;     // the recorded file; -1 the built-in scene
    u8 forced = 0;                   // switched on by the model's demo feature
    u8 applied = 0;                  // record 8 applied once
    u8 blockPending = 0;             // demo mode was off at the first apply
};

class tGraphicStream;

class tSonarServer final : public tChartRegistry {
public:
    tSonarServer();
    ~tSonarServer();
    tSonarServer(const tSonarServer&) = delete;
    tSonarServer& operator=(const tSonarServer&) = delete;

    // Steps 1-7 of the start: records 108 and 5, the channels' record 6 rows and blocks,
    // simulation off, record 7's defaults, the range per sample, the chart rebuild. In
    // the Sonar task, under the mutex (taken here).
    void Initialise();

    tMutex& Mutex() { return mutex_; }

    // The Sonar task's mailbox (kNoMailbox until the task made it).
    // Read and set under the kernel lock: clients and the tick read it.
    tMailboxId Mailbox() const;
    void SetMailbox(tMailboxId mailbox);

    // A byte the sonar chart windows set (0 at construction).
    void SetWindowFlag(u8 flag);
    u8 WindowFlag() const { return windowFlag_; }

    // The chart operations the sonar chart windows call directly.
    bool GetChartViewCount(const tHandle& chart, tChartViewCount* out);
    void CallChartView(const tHandle& chart);
    void CallChartViewArg(const tHandle& chart, i32 d);
    // The chart of the table that the handle names, or null.
    tSonarChart* ResolveChart(const tHandle& handle) const;
    void RemoveChart(tSonarChart* chart) override;

    // Rebuilds the per-channel state from the settings (under the mutex).
    void RebuildCharts();

    // --- Column processing and depth finding (sonar/processing/) -------------------
    // The handler of tMsgSNScrollChart: judges the current channel's column, draws it and
    // publishes the results; sets column-ready at its end.
    void ProcessColumn();
    // The chart-speed divider: below speed 8 the channel's columns are cleared and the
    // next 8 - speed columns skipped (a speed above 8 counts as 8).
    void ApplyChartSpeed(u32 channel);
    // The tick's interference check (timer interrupt, kernel lock held: traces only).
    void CheckInterference();
    void SetInterferenceLevels(i16 first, i16 second);
    // Store a reading and post it to the subscribers whose mailbox is not backed up.
    void PublishDepth(f32 depth, u8 valid, u32 frequency);
    void PublishTemperature(const tSonarTemperatures& temperatures);
    void PublishWaterSpeed(tSonarReading speed);
    // The newest replayed depth update (the simulator's bottom), kept for the next column.
    void NoteSimulatedDepth(f32 depth, u8 valid);
    // The first value widened to a word, the other eight as bytes.
    void SetByteBlock(const u8 (&values)[9]);
    void GetByteBlock(u8 (&values)[9]);
    // A channel's processing block and column processor back to their start state.
    void ResetChannelProcessing(u32 channel);

    // --- Sensitivity, gain and TVG (sonar/gain/) ---
    // Rebuilds the current channel's TVG ramp when its ends disagree with record 7's
    // range and the channel's record 6 (under the mutex).
    void CalculateTVG();
    // The TVG ramp of a channel (1920 bytes, row 0 at the range top); a channel other
    // than 0 or 1 reads channel 0's.
    const u8* TvgRamp(u32 channel) const;
    // --- Fish detection (sonar/fish/sonar_server_fish.cpp), under the mutex ----------
    // The channel's fish detector (channel 0 for an index above 1).
    tFishTracker& FishTracker(u32 channel);
    // Bit 4 of the record 9 handed over last (read for each column).
    bool FishAlarmSwitch() const;
    // One locked column of a channel through its detector: stored, with alarms when the
    // switch is on. Rows are clamped to the column.
    void DetectFish(u32 channel, const u8* column, u8 gain, i32 surfaceRow, i32 bottomRow, u32 columnNumber);
    // The column number the channel's next column takes in its primary view, which the
    // fish found in it keep (its processed count while it has no primary view).
    u32 NextColumnNumber(u32 channel) const;
    // Both detectors take the units per row, the range top, the keel offset and the
    // show-depth switch (record 5's e) now in force.
    void ApplyFishGeometry();
    // The keel offset of record 10 and the user's depth unit, for the depths shown.
    void ReadFishDepthSettings();
    void ReadFishDepthUnit();
    // Server start: the symbols' drawn sizes and the stored record 9.
    void StartFishDetection();
    // --- Chart streams and the drawing of new columns (sonar/stream/) -------------
    // Draws the current channel's newest column into its views: the raw samples into
    // the primary views with their column records, the derived views brought up to date
    // (the column handler calls it for every processed column).
    void DrawNewColumn(i32 surfaceRow, i32 bottomRow);
    // Record 12: both chart streams take a0, or b0 in the night colour mode.
    void ApplyColourTable(const tSonarColourTable& record);
    // Records 73 and 74 into the custom tables 19 and 22 (applied again when in use).
    void ApplyCustomColourTable(const tSonarPalette& palette);
    void ApplyCustomBandColourTable(const tSonarPalettes& palettes);
    // The chart rebuild's last steps: the chart stream scales of record 94, then every
    // derived view of the current channel redrawn from its parent.
    void RebuildChartStreams();
    // A channel's background colour (band 0 of its chart stream); channel 0 outside 0..1.
    u8 ChannelBackground(u32 channel) const;
    tChartStreams streams;
    // --- Chart views (sonar/views/) and channel, range and sensitivity settings
    // (sonar/settings/). All under the mutex. ----------------------------------------
    // Redraws every shown column of a derived view (nothing for null or a primary view).
    void RedrawFromParent(tSonarChart* view, tGraphicStream& stream);
    // Brings a derived view up to date after new columns or a scroll.
    void ScrollDerivedView(tSonarChart* view, i16 topRow, tGraphicStream& stream);
    // Draws `count` columns of a derived view ending `offset` columns before its newest.
    void RedrawViewColumns(tSonarChart* view, i16 topRow, tGraphicStream& stream, i32 offset, i32 count);
    using tPrimaryViewOperation = void (tSonarServer::*)(tGraphicStream& stream, tSonarChart* view);
    // Runs the operation on each primary view with a stream attached to its canvas.
    void ForEachPrimaryView(tPrimaryViewOperation operation);
    // Resamples a primary view's rows from views.rescaleOldEnd to views.rescaleNewEnd.
    void RescaleViewRows(tGraphicStream& stream, tSonarChart* view);
    // Moves a primary view's rows and column records from the range views.rangeMove
    // comes from to the one it goes to, so that each row shows the same depth as before.
    void MoveViewRange(tGraphicStream& stream, tSonarChart* view);
    // Channel 1's canvases stop (off != 0) or resume drawing.
    void EnableSecondChannelViews(u8 off);
    // The column number of column record i of the view's parent (-1 none); the index of
    // a column number among them (-1 none).
    i32 GetEntryIdByHandle(const tHandle& view, i32 i);
    i32 FindViewIndexByHandle(const tHandle& view, i32 columnNumber);
    // The record hooks' and tInterfaceSonar's setters.
    void SetChannelParameters(const tSonarPingParameters& parameters);
    void ApplyRangeSettings(const tSonarRecord7& value);
    void ApplyFrequencySettings(const tSonarRecord5& value);
    // Steps sensitivity k (0..2) of a channel by `step` within its floor..100; *limited
    // is 1 when the step was cut.
    void AdjustSensitivity(u32 k, u32 channel, i32 step, u8* limited);
    tChartViewsState views;

    // --- Members, grouped as the package lays them out. Change them under Mutex()
    // (and the kernel lock where the tick reads them). -----------------------------
    tTickCountdown countdown;    // ms until the next simulated column
    tSonarSimulationState simulation;
    u8 pendingColumn = 0;
    tSonarGain gain;             // automatic sensitivity, TVG ramps (sonar/gain/)
    tSonarSubscriberLists lists;
    u32 presetIndex = 0;
    tSonarRecord5 record5;
    tSonarRecord94 record94[2];
    tSonarRecord6 record6[2];
    tSonarPresetNames presetNames;
    tSonarSettings9 settings9;
    tSonarSourceBlock sourceBlock;
    tSonarRecord7 record7;
    tSonarSourceInfo sourceInfo;
    tSampleHistory sampleHistory[2][2];  // per channel: the drawn column's and the raw's
    tPingRow pingRow[2];
    u8 running = 1;
    u32 channelIndex = 0;
    u32 alternateIndex = 0;
    tSonarReadings readings;
    f32 rangePerSample = 0;
    u8 columnReady = 1;          // the tick may ask for the next column (kernel lock)

    // Settings the tick and the column processing read.
    tSonarRecord16 record16;
    tSonarRecord77 limits;       // record 77 of the preset: offsets, sensitivities
    u8 limitsChanged = 0;
    tSonarColourTable colourTable;
    tSonarPalette palette;       // record 73, loaded by the chart streams
    tSonarPalettes palettes;     // record 74
    tSonarTransducerState transducer;
    // The ping parameter set applied last, as given (IntraCorr, the channel limit, not cut
    // to 99); the channel and frequency index as taken.
    tSonarPingParameters pingParameters;
    // The frequency index the gain and the clip floor follow: the last ping parameters'
    // or record 5's primary, whichever came last.
    u32 frequencyIndex = 0;
    u8 fixedParameters = 0;
    u8 fixedIntervalOn = 0;
    u32 fixedInterval = 200;
    u8 alternateRequest = 0;
    u8 rawAlternateRequest = 0;
    u8 subIndexHold = 0;
    u32 heldSubIndex = 0;
    u8 autoScaleOverride = 0;
    u32 globalModeWord = 0;          // the window system's mode word (speed indices 0, 1 at 3)
    f32 bottomSearchSpan[2] = {};    // each channel's bottom search span (column processing)
    u16 serverValue = 12;
    u8 replayStatus = 1;
    u8 replayByte = 0;
    u8 flags[3] = {};
    // The service windows' values: the debug window's override ping period and
    // discrimination and its "Misc Bool" byte, and the sonar test's tuning flag.
    u16 overridePingPeriod = 0;
    u16 overrideDiscrimination = 0;
    u8 miscDebugFlag = 0;
    u8 tuningFlag = 0;
    u32 scrolledColumns = 0;     // columns handed to the scroll-chart handler

    tSonarProcessing processing;  // column processing and depth finding
    tChartTable charts;
    tSonarFishState fish;        // the channels' fish detectors
    tSonarReplay replay;
    tRowSmoothing noiseSmoothing[2];  // the tick's noise rows, per channel
    tRowSmoothing displaySmoothing;   // the display column
    u8 noiseRows[2][kSonarNoiseSamples] = {};
    u8 companionRows[2][kSonarNoiseSamples] = {};
    u8 displayColumn[2][kSonarDisplayRows] = {};
    u8 rawColumn[2][kSonarRawSamples] = {};

private:
    tMailboxId mailbox_ = kNoMailbox;
    u8 windowFlag_ = 0;
    tMutex mutex_;
};

// The global server (built by BuildSonarServer: app/initializers.cpp).
tSonarServer& SonarServer();
bool SonarServerBuilt();
void BuildSonarServer();
// Destroys and builds it again (tests; the unit harness builds globals per boot).
void RebuildSonarServerForTests();
