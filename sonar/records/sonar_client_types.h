// Value types of tInterfaceSonar's operations that are not settings records.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/string.h"

// Record 9 as the EventGenerator hands it over: four values, then four flags (flag i
// is bit i of the stored flag byte), then the flag byte itself (bit 4: the fish alarm).
struct tSonarSettings9 {
    f32 value[4] = {};
    u32 flag[4] = {};
    u8 flagByte = 0;
    bool operator==(const tSonarSettings9&) const = default;
};

// The source identity block: four words, then two bytes. The server starts with
// {0, 10, the two halves of an empty device name (0, 0), 0, 0}.
struct tSonarSourceBlock {
    u32 word[4] = {0, 10, 0, 0};
    u8 byte[2] = {};
    bool operator==(const tSonarSourceBlock&) const = default;
};

struct tSonarSourceInfo {
    u32 first = 0;
    tString text;
    u32 second = 0;
    u32 third = 0;
    u32 fourth = 0;
};

// What GetChannelInfo reports: the running byte, then the ping parameter set applied
// last (SetPingParameters' second to eighth values): its channel, frequency index, three
// ping words, channel limit (IntraCorr) and history level (InterCorr).
struct tSonarChannelInfo {
    u8 running = 0;
    u32 channel = 0;
    u32 frequency = 0;
    u32 ping[3] = {};
    u16 channelLimit = 0;
    u16 historyLevel = 0;
};

// SetPingParameters' arguments. The test and debug windows' eleven values map by position:
// (test flag, channel, frequency, burst length, fifth value, DC-DC voltage, IntraCorr,
// InterCorr, ninth value, duty, 0) are (mode, channel, frequency, ping[0], ping[1],
// ping[2], channelLimit, historyLevel, secondHistoryWord, sensitivity, nothing).
struct tSonarPingParameters {
    u8 mode = 0;
    u32 channel = 0;
    u32 frequency = 0;
    u32 ping[3] = {};
    u32 channelLimit = 0;
    u16 historyLevel = 0;
    u16 secondHistoryWord = 0;
    i16 sensitivity = 0; // -1000 or below: the sensitivity is left alone
};

// The windows' eleven values as the set they stand for (the eleventh, always 0, stands
// for nothing).
inline tSonarPingParameters WindowPingParameters(u8 testFlag, u32 channel, u32 frequency, u32 burstLength,
                                                 u32 fifth, u32 dcdcVolt, u32 intraCorr, u16 interCorr, u16 ninth,
                                                 i16 duty) {
    tSonarPingParameters p;
    p.mode = testFlag;
    p.channel = channel;
    p.frequency = frequency;
    p.ping[0] = burstLength;
    p.ping[1] = fifth;
    p.ping[2] = dcdcVolt;
    p.channelLimit = intraCorr;
    p.historyLevel = interCorr;
    p.secondHistoryWord = ninth;
    p.sensitivity = duty;
    return p;
}

// CreateChartView's arguments: the shown size, the zoom level (a derived view's rows each
// cover 2^(parent level - level) parent rows), its first row, primary (1) or derived (0).
struct tSonarChartViewRequest {
    u16 width = 0;
    u16 height = 0;
    u16 level = 0;
    i16 topRow = 0;
    u8 primary = 0;
    u32 channel = 0;
    u16 frequency = 0;
    u16 owner[2] = {};
    u8 scaledFlag = 0;
    u8 second = 0;
};

// DrawChartSection's arguments: the part of the view and the scroll offsets.
struct tSonarChartSection {
    tRect rect;
    i32 scrollX = 0;
    i32 scrollY = 0;
};
