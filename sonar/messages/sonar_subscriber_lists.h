// The six subscriber lists of the sonar notices and their broadcasts. The sonar server
// holds one and uses it under its mutex; broadcasts run in the Sonar task.
//
// A notice goes to each entry in order, as a message of its own carrying the entry's
// code, to the entry's mailbox; a mailbox that already holds kSonarNoticeBacklog
// messages misses it.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/subscriber_list.h"
#include "sonar/chart/chart_info.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/messages/sonar_readings.h"

enum class tSonarNotice : u8 {
    ChartUpdate = 0,
    NewDepth = 1,
    NewTemperature = 2,
    NewWaterSpeed = 3,
    RangeCell = 4,
    NewSensitivity = 5,
};
inline constexpr int kSonarNoticeKinds = 6;
inline constexpr i16 kSonarSubscribersPerList = 3;
inline constexpr i16 kSonarNoticeBacklog = 100;

// A chart client: its chart view and two words. The list keeps them as a tChartInfo
// payload, which holds a reference to the chart.
struct tSonarChartClient {
    tSonarChart* chart = nullptr;
    u32 first = 0;
    u32 second = 0;
};

// A range-cell client's payload. Its sample count (the low 16 bits of the first word)
// of 0xFFFF (-1) or kSonarRangeCellRows and above asks for the full row.
struct tSonarRangeCellClient {
    u16 sampleCount = 0;
    u32 second = 0;
};

// One processed column for the range-cell subscribers: kSonarRangeCellRows samples, the
// cell bounds in those rows, record 7's range and the channel's indices, the noise floor
// levels of those rows (none: all 0) and whether the bottom was locked.
struct tSonarRangeCells {
    const u8* row = nullptr;
    u8 flag = 0;
    u16 cellStart = 0;
    u16 cellEnd = 0;
    f32 rangeStart = 0;
    f32 rangeEnd = 0;
    u32 alternateIndex = 0;
    u32 channelIndex = 0;
    const u8* noiseFloor = nullptr;
    u8 bottomLocked = 0;
};

class tSonarSubscriberLists {
public:
    tSonarSubscriberLists();

    // Each appends an entry; false when the list already holds 3.
    bool AddChartClient(u16 code, tMailboxId mailbox, const tSonarChartClient& client);
    bool AddDepthClient(u16 code, tMailboxId mailbox) { return AddPlain(tSonarNotice::NewDepth, code, mailbox); }
    bool AddTemperatureClient(u16 code, tMailboxId mailbox) {
        return AddPlain(tSonarNotice::NewTemperature, code, mailbox);
    }
    bool AddWaterSpeedClient(u16 code, tMailboxId mailbox) {
        return AddPlain(tSonarNotice::NewWaterSpeed, code, mailbox);
    }
    bool AddRangeCellClient(u16 code, tMailboxId mailbox, u32 sampleCountWord, u32 secondWord);
    bool AddSensitivityClient(u16 code, tMailboxId mailbox) {
        return AddPlain(tSonarNotice::NewSensitivity, code, mailbox);
    }

    // Removes the first entry of that code and mailbox; false when there is none.
    bool Remove(tSonarNotice list, u16 code, tMailboxId mailbox);
    // Empties all six lists, releasing each entry's payload.
    void Clear();

    const tSubscriberList& List(tSonarNotice list) const { return lists_[int(list)]; }
    // The chart update list, which removing a chart edits.
    tSubscriberList& ChartUpdates() { return ListOf(tSonarNotice::ChartUpdate); }
    // The payload of a chart client entry (null for an entry without one).
    static const tChartInfo* ChartClientOf(const tSubscriberEntry& entry) {
        return static_cast<const tChartInfo*>(entry.payload);
    }

    void BroadcastChartUpdate();
    void BroadcastNewDepth(const tSonarDepths& depths, u32 channelB, u32 channelC);
    void BroadcastNewTemperature(const tSonarTemperatures& temperatures);
    void BroadcastNewWaterSpeed(tSonarReading speed);
    void BroadcastNewSensitivity(const tSonarSensitivities& sensitivities);
    void BroadcastRangeCells(const tSonarRangeCells& cells);

private:
    bool AddPlain(tSonarNotice list, u16 code, tMailboxId mailbox);
    tSubscriberList& ListOf(tSonarNotice list) { return lists_[int(list)]; }

    tSubscriberList lists_[kSonarNoticeKinds];
};

// The range-cell message one subscriber gets: the full row and the bounds unchanged when
// its count asks for the full row; otherwise the bounds scaled by count / rows (toward
// zero) and the row resampled to count samples by nearest sample (the noise floor with
// it). False when the heap cannot hold the samples.
bool MakeRangeCellMessage(const tSonarRangeCells& cells, u16 code, u16 sampleCount,
                          tMessageRef<tMsgSNRangeCellUpdate>& out);
