// What the sonar debug window edits: record 16's first six flags, the server's override
// ping period and discrimination and its "Misc Bool" byte, and the ping parameters of
// channel row 0 (opened with the set applied last).
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"

// Record 16's bytes as the window names them; byte 6 is kept as read.
enum tSonarDebugFlag : u8 {
    kDebugDigitalDepth = 0,
    kDebugFishId = 1,
    kDebugOverridePeriod = 2,
    kDebugOverrideDisc = 3,
    kDebugShowParam = 4,
    kDebugDisableDigital = 5,
    kDebugFlagCount = 6,
};

struct tSonarDebugSettings {
    u8 flag[kDebugFlagCount] = {};
    u32 pingPeriod = 0;
    u32 discrimination = 0;
    u8 overridePing = 0;
    u8 miscBool = 0;
    // The ping parameters; the channel row is only reported (Apply writes row 0), the
    // frequency index and the fifth value are carried through unchanged.
    u32 channelRow = 0;
    u32 frequencyIndex = 0;
    u32 burstLength = 0;
    u32 pingValue5 = 0;
    u16 dcdcVolt = 0;
    i32 intraCorr = 0;
    u16 interCorr = 0;
};

// The values the window opens with ("Override Ping" always off). From a task.
tSonarDebugSettings LoadSonarDebugSettings();
// Writes them all: record 16 (saved to flash), the server's values, the fixed ping
// parameters switch and channel row 0's ping parameters (duty left alone). From a task.
void ApplySonarDebugSettings(const tSonarDebugSettings& settings);
