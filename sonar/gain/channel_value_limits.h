// The smallest and largest gain byte of a frequency index, as the board gives them.
#pragma once

#include "host/identity/board.h"
#include "kernel/types.h"

struct tChannelValueLimits {
    i32 minimum = 1;
    i32 maximum = 254;
};

inline tChannelValueLimits ChannelValueLimits(u32 frequency) {
    u16 minimum = 1;
    u16 maximum = 254;
    GetChannelValueLimits(i32(frequency), &minimum, &maximum);
    return {minimum, maximum};
}
