// The alternate channel request: whether the two channels alternate their columns, and
// the operating frequency the alternate channel takes.
#pragma once

#include "kernel/types.h"

struct tChannelAlternate {
    u8 request = 0;                  // the request byte to keep
    bool clearAlternateDepth = false; // the alternate depth reading is no longer valid
    u32 alternateIndex = 0;
    bool alternateChanged = false;   // save the present frequencies as the previous ones
};

// SetChannelAlternate: with record 5's b equal to c there is nothing to alternate and the
// request counts as 0; a request of 0 ends the alternate depth. The alternate index
// becomes b.
tChannelAlternate ApplyChannelAlternate(u8 rawRequest, u32 b, u32 c, u32 alternateIndex);

struct tAlternateRequestCheck {
    u8 request = 0;
    bool clearAlternateDepth = false;
};

// The request that holds for record 5's b and c: 0 (and the alternate depth ends) when b
// equals c, else the raw request (a raw 0 also ends the alternate depth).
tAlternateRequestCheck CheckAlternateRequest(u8 rawRequest, u32 b, u32 c);
