// tInterfaceSonar: the sonar's client object (package 18), built on the caller's stack.
//
// The settings records are static members: a Get supplies the default and writes it back
// when the record is missing or unreadable; a Set writes the record and hands the value
// to the server (sonar_record_hooks.h). A failed write is not reported. From tasks only
// (DataStorage requests).
//
// The other operations reach the one sonar server (sonar/server/sonar_server.h) under its
// mutex, or post to the Sonar task (sonar_client_types.h holds their value types). From
// tasks only; none of them may be called from an interrupt.
#pragma once

#include "kernel/handle.h"
#include "kernel/mailbox_id.h"
#include "kernel/package.h"
#include "sonar/chart/sonar_chart.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/records/sonar_client_types.h"
#include "sonar/records/sonar_records.h"

inline constexpr u32 kSonarPackageId = 18;
// GetPaneKind's answer when the page's layout cannot be read.
inline constexpr u32 kPaneKindUnknown = 4;

class tGraphicStream;

class tInterfaceSonar : public tPackage {
public:
    tInterfaceSonar() : tPackage(kSonarPackageId) {}

    // --- Chart views (bodies with the column processing; until then refused) ---------
    // 0 made, 1 refused, 2 no parent for a derived view.
    i32 CreateChartView(const tSonarChartViewRequest& request, tHandle* view);
    // The chart's status byte; 0 when the handle resolves to no chart of the server.
    void GetChartViewByte(const tHandle& chart, u8* out);
    void MoveZoomView(const tHandle& view, i16 topRow);
    // Copies the view onto the window's stream at the rectangle (corners inclusive), from
    // the view's column and row at the scroll offsets (wrapped into the canvas); a view
    // that is not in the server's table gives the current channel's background colour.
    void DrawChartSection(const tHandle& view, const tSonarChartSection& section, tGraphicStream& target);
    // The k-th newest column's value byte and value (k cut to 0..size - 1): whether the
    // depth finder had the bottom and that depth in feet, with the column's water
    // temperature; its index, or -1 with a 0 byte when the handle has no history. k counts
    // back from the newest column the view shows (the newest column unless a window holds
    // the chart: SetWindowFlag).
    i32 QueryChartView(const tHandle& chart, i32 k, tChartColumnValue* out);
    // The water temperatures (degrees Celsius, kNoWaterTemperature: none) of the `count`
    // newest columns as QueryChartView counts them, newest first, for the temperature
    // graph; the number written (at most the history's size), 0 with no history.
    i32 ReadChartTemperatures(const tHandle& chart, f32* out, i32 count);
    // The pane variant of the focused pane of the page shown: 1 for the flasher (0, 1005),
    // 2 when the flasher has the ice-fishing look; 0 for any other pane; 4 when the page's
    // layout cannot be read.
    void GetPaneKind(u32* out);

    // --- Notice subscriptions: each false when the list is full (3) or, for a removal,
    // when no entry of that code and mailbox exists. ---------------------------------
    // A chart client also fails when the handle names no chart view of the server.
    bool AddChartClient(u16 code, tMailboxId mailbox, const tHandle& view, u32 first, u32 second);
    bool RemoveChartClient(u16 code, tMailboxId mailbox);
    bool AddDepthClient(u16 code, tMailboxId mailbox);
    bool RemoveDepthClient(u16 code, tMailboxId mailbox);
    bool AddTemperatureClient(u16 code, tMailboxId mailbox);
    bool RemoveTemperatureClient(u16 code, tMailboxId mailbox);
    bool AddWaterSpeedClient(u16 code, tMailboxId mailbox);
    bool RemoveWaterSpeedClient(u16 code, tMailboxId mailbox);
    bool AddSensitivityClient(u16 code, tMailboxId mailbox);
    bool RemoveSensitivityClient(u16 code, tMailboxId mailbox);
    // sampleCount: the low 16 bits of the first word (-1 or 1920 and above: full rows).
    bool AddRangeCellClient(u16 code, tMailboxId mailbox, u32 sampleCountWord, u32 secondWord);
    bool RemoveRangeCellClient(u16 code, tMailboxId mailbox);

    // --- Latest readings (0; nothing of the unit calls them) -------------------------
    u32 GetDepth(f32* depth, u8* valid);
    u32 GetTemperatures(tSonarTemperatures* out);
    u32 GetWaterSpeed(f32* speed, u8* valid);

    // --- Server values ------------------------------------------------------------
    void SetSettings9(const tSonarSettings9& value);
    u32 GetStateByte(u8* out); // always 255
    void GetSourceBlock(tSonarSourceBlock* out);
    void SetSourceBlock(const tSonarSourceBlock& value);
    void SetSourceInfo(const tSonarSourceInfo& value);
    // The mode byte the sonar chart windows set (tSonarServer::SetWindowFlag).
    void GetGlobalModeByte(u8* out);
    u32 GetTransducerId(u32* out);

    // --- Ping parameters and channels ------------------------------------------------
    void SetFixedPingParameters(u8 fixed);
    // Stored in the server; applied with the column processing.
    void SetPingParameters(const tSonarPingParameters& parameters);
    void SetChannelAlternate(u8 request, u32 unused);
    u32 GetChannelAlternate(u8* out);
    u32 GetChannelInfo(tSonarChannelInfo* out);
    // Refused (out 1) until the sensitivity settings exist.
    void StepSensitivity(u32 variant, u32 frequency, i32 delta, u32 zero, u8* refused);
    // Record 77's offsets from the measured sensitivity (channel x 3 + variant), as applied.
    void GetSensitivityOffsets(i16 (&out)[6]);
    // One of them set and record 77 written; a channel above 1 or a variant above 2
    // changes nothing.
    void SetSensitivityOffset(u32 channel, u32 variant, i16 offset);

    // --- Replay -------------------------------------------------------------------
    // Pause (0) or resume (1) with a jump of the current channel's primary chart size.
    // With no such chart nothing happens and the result is the number of charts looked at.
    u32 SelectRecordedFile(u32 resume);
    u8 PollStatusByte(u8* out);
    void SetReplayByte(u8 value);

    // --- Standby: posts tMsgSNSetStandbyMode (non-zero: standby on) -------------------
    void SetStandbyMode(u8 on);

    static void GetRecord5(u32 preset, tSonarRecord5* out);
    static void SetRecord5(u32 preset, const tSonarRecord5& value, u8 notify);
    static void GetRecord6(const tSonarChannelKey& key, tSonarRecord6* out);
    static void SetRecord6(const tSonarChannelKey& key, const tSonarRecord6& value, u8 notify);
    static void GetRecord7(u32 preset, tSonarRecord7* out);
    static void SetRecord7(u32 preset, const tSonarRecord7& value, u8 notify);
    static void GetSimulation(u8* simulate, u32* fileIndex, u8* flag);
    static void SetSimulation(u8 simulate, u32 fileIndex, u8 flag);
    static void GetColourTable(u32 preset, tSonarColourTable* out);
    static void SetColourTable(u32 preset, const tSonarColourTable& value);
    // The caller's value is the default.
    static void GetRecord16(tSonarRecord16* inOut);
    static void SetRecord16(const tSonarRecord16& value);
    static void SetRecord70(u32 transducerId);
    static void GetRecord72(u32* transducerId);
    static void SetRecord72(u32 transducerId, u8 notify);
    // As SetRecord72 with bit 7 of the id cleared.
    static void SetRecord72Masked(u32 transducerId, u8 notify);
    static void GetRecord73(tSonarPalette* out);
    static void SetRecord73(const tSonarPalette& value);
    static void GetRecord74(tSonarPalettes* out);
    static void SetRecord74(const tSonarPalettes& value);
    static void GetRecord94(const tSonarChannelKey& key, tSonarRecord94* out);
    static void SetRecord94(const tSonarChannelKey& key, const tSonarRecord94& value);
    static void GetRecord108(u32* preset);
    static void SetRecord108(u32 preset, u8 notify);
    static void GetWaterTypePreset(tSonarPresetNames* out);
    static void SetWaterTypePreset(const tSonarPresetNames& names);
    static void GetServerOptions();
    static void SetServerOptions(u8 notify);

    // Restores a preset's records to their defaults (keeping record 7's range end), resets
    // its name, refreshes the server's limits and flags the rewritten items for saving.
    static void ResetChannelDefaults(u32 preset);
    // Record 77 of the server's preset into the server's sensitivity limits.
    static void RefreshPresetParameters();
};
