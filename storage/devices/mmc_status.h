// Status codes of the card operations.
#pragma once

#include "kernel/types.h"

enum : i32 {
    kMmcDone = 0,
    kMmcDataCrc = 3,       // CRC error in a data block, or data not accepted
    kMmcNoToken = 4,       // no data token
    kMmcIdle = 6,          // card in idle state
    kMmcParameter = 7,     // R1 error bits: 7 parameter ... 12 erase reset
    kMmcAddress = 8,
    kMmcEraseSequence = 9,
    kMmcCommandCrc = 10,
    kMmcIllegalCommand = 11,
    kMmcEraseReset = 12,
    kMmcBusyTimeout = 13,
    kMmcNoResponse = 14,
    kMmcPortClosed = 15,
    kMmcStatusBase = 15,   // second status byte bit n (1..7) -> 15 + n
    kMmcWriteProtected = 20,
};

// The status of an R1 response byte.
i32 MmcStatusFromR1(u8 r1);
// The status of the second byte of a status response (bits 1..7; bit 0, locked, is not an error).
i32 MmcStatusFromR2(u8 r2);
