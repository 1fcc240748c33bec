#include "storage/devices/mmc_status.h"

i32 MmcStatusFromR1(u8 r1) {
    if (r1 & 0x80) return kMmcNoResponse;
    // Bit 6 parameter (7) down to bit 1 erase reset (12); bit 0 alone is the idle state.
    for (int bit = 6; bit >= 1; --bit)
        if (r1 & (1 << bit)) return kMmcParameter + (6 - bit);
    return (r1 & 1) ? kMmcIdle : kMmcDone;
}

i32 MmcStatusFromR2(u8 r2) {
    for (int bit = 1; bit <= 7; ++bit)
        if (r2 & (1 << bit)) return kMmcStatusBase + bit;
    return kMmcDone;
}
