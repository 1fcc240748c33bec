// The Sonar package's messages (package 18): requests to the Sonar task, the steps of
// its own column cycle, and the notices it broadcasts to its subscribers. Each is made
// with NewMessage and released by its last holder.
#pragma once

#include "kernel/array.h"
#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u32 kMsgSNPackageId = 18;

enum : u16 {
    kMsgSNChartUpdate = 0,
    kMsgSNNewDepth = 1,
    kMsgSNNewTemperature = 2,
    kMsgSNNewWaterSpeed = 3,
    kMsgSNScrollChart = 4,
    kMsgSNSimulateColumn = 24,
    kMsgSNSpeedUpdate = 25,
    kMsgSNTemperatureUpdate = 26,
    kMsgSNDepthUpdate = 27,
    kMsgSNRangeCellUpdate = 30,
    kMsgSNNewSensitivity = 53,
    kMsgSNSetSonarServerOptions = 69,
    kMsgSNSetStandbyMode = 70,
};

// Rows of the display column that range cells are measured in.
inline constexpr i32 kSonarRangeCellRows = 1920;

// A reading and its valid byte (0 = not valid).
struct tSonarReading {
    f32 value = 0;
    u8 valid = 0;
    bool operator==(const tSonarReading&) const = default;
};

inline constexpr int kSonarTemperatureCount = 3;
struct tSonarTemperatures {
    tSonarReading pairs[kSonarTemperatureCount];
    bool operator==(const tSonarTemperatures&) const = default;
};

// The three sensitivity values of each of the two channels.
struct tSonarSensitivities {
    u16 values[2][3] = {};
    bool operator==(const tSonarSensitivities&) const = default;
};

// Notices (broadcast to subscribers; `code` is the subscriber's own) ----------------------

class tMsgSNChartUpdate : public tMessage {
public:
    explicit tMsgSNChartUpdate(u16 code) : tMessage(kMsgSNPackageId, kMsgSNChartUpdate, sizeof(tMsgSNChartUpdate)), code(code) {}
    u16 code;
};

// The depth of the channel that record 5's b names and the alternate depth, with the
// two channel indices b and c.
class tMsgSNNewDepth : public tMessage {
public:
    tMsgSNNewDepth(u16 code, tSonarReading depth, tSonarReading alternate, u32 channelB, u32 channelC)
        : tMessage(kMsgSNPackageId, kMsgSNNewDepth, sizeof(tMsgSNNewDepth)), code(code), depth(depth.value), valid(depth.valid),
          alternateDepth(alternate.value), alternateValid(alternate.valid), channelB(channelB), channelC(channelC) {}
    u16 code;
    f32 depth;
    u8 valid;
    f32 alternateDepth;
    u8 alternateValid;
    u32 channelB;
    u32 channelC;
};

class tMsgSNNewTemperature : public tMessage {
public:
    tMsgSNNewTemperature(u16 code, const tSonarTemperatures& temperatures)
        : tMessage(kMsgSNPackageId, kMsgSNNewTemperature, sizeof(tMsgSNNewTemperature)), code(code), temperatures(temperatures) {}
    u16 code;
    tSonarTemperatures temperatures;
};

class tMsgSNNewWaterSpeed : public tMessage {
public:
    tMsgSNNewWaterSpeed(u16 code, tSonarReading speed)
        : tMessage(kMsgSNPackageId, kMsgSNNewWaterSpeed, sizeof(tMsgSNNewWaterSpeed)), code(code), speed(speed.value), valid(speed.valid) {}
    u16 code;
    f32 speed;
    u8 valid;
};

// A processed row for one subscriber: `sampleCount` samples covering rows cellStart..
// cellEnd of its own scale (the surface and the drawn bottom), and record 7's range. The
// flag is the column's gain byte; the noise floor holds, per sample, the floor level
// that the noise-floor suppression follows at that row; bottomLocked says whether the
// depth finder held the bottom in this column.
class tMsgSNRangeCellUpdate : public tMessage {
public:
    tMsgSNRangeCellUpdate(u16 code, u8 flag) : tMessage(kMsgSNPackageId, kMsgSNRangeCellUpdate, sizeof(tMsgSNRangeCellUpdate)), code(code), flag(flag) {}
    u16 code;
    u8 flag;
    u16 cellStart = 0;
    u16 cellEnd = 0;
    f32 rangeStart = 0;
    f32 rangeEnd = 0;
    u16 sampleCount = 0;
    tArray<u8> samples; // released before the header's members
    u32 alternateIndex = 0;
    u32 channelIndex = 0;
    tArray<u8> noiseFloor; // sampleCount levels
    u8 bottomLocked = 0;
};

class tMsgSNNewSensitivity : public tMessage {
public:
    tMsgSNNewSensitivity(u16 code, const tSonarSensitivities& sensitivities)
        : tMessage(kMsgSNPackageId, kMsgSNNewSensitivity, sizeof(tMsgSNNewSensitivity)), code(code), sensitivities(sensitivities) {}
    u16 code;
    tSonarSensitivities sensitivities;
};

// Steps of the Sonar task's column cycle ---------------------------------------------------

class tMsgSNScrollChart : public tMessage {
public:
    tMsgSNScrollChart() : tMessage(kMsgSNPackageId, kMsgSNScrollChart, sizeof(tMsgSNScrollChart)) {}
};

class tMsgSNSimulateColumn : public tMessage {
public:
    tMsgSNSimulateColumn() : tMessage(kMsgSNPackageId, kMsgSNSimulateColumn, sizeof(tMsgSNSimulateColumn)) {}
};

class tMsgSNSpeedUpdate : public tMessage {
public:
    explicit tMsgSNSpeedUpdate(tSonarReading speed)
        : tMessage(kMsgSNPackageId, kMsgSNSpeedUpdate, sizeof(tMsgSNSpeedUpdate)), speed(speed.value), valid(speed.valid) {}
    f32 speed;
    u8 valid;
};

class tMsgSNTemperatureUpdate : public tMessage {
public:
    explicit tMsgSNTemperatureUpdate(const tSonarTemperatures& temperatures)
        : tMessage(kMsgSNPackageId, kMsgSNTemperatureUpdate, sizeof(tMsgSNTemperatureUpdate)), temperatures(temperatures) {}
    tSonarTemperatures temperatures;
};

// A depth of the channel that `channelTag` names.
class tMsgSNDepthUpdate : public tMessage {
public:
    tMsgSNDepthUpdate(f32 depth, u8 valid, u32 channelTag)
        : tMessage(kMsgSNPackageId, kMsgSNDepthUpdate, sizeof(tMsgSNDepthUpdate)), depth(depth), valid(valid), channelTag(channelTag) {}
    f32 depth;
    u8 valid;
    u32 channelTag;
};

// Requests ------------------------------------------------------------------------------

class tMsgSNSetSonarServerOptions : public tMessage {
public:
    explicit tMsgSNSetSonarServerOptions(u8 flag) : tMessage(kMsgSNPackageId, kMsgSNSetSonarServerOptions, sizeof(tMsgSNSetSonarServerOptions)), flag(flag) {}
    u8 flag;
};

class tMsgSNSetStandbyMode : public tMessage {
public:
    explicit tMsgSNSetStandbyMode(u8 standby) : tMessage(kMsgSNPackageId, kMsgSNSetStandbyMode, sizeof(tMsgSNSetStandbyMode)), standby(standby) {}
    u8 standby;
};
