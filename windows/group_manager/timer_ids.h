// The GroupManager's timer ids: 16-bit, 65535 means none. Each new timer takes the
// counter's value and the counter counts on, from 65534 back to 0, so 65535 is never
// handed out.
#pragma once

#include "kernel/types.h"

inline constexpr u16 kNoTimerId = 65535;

class tTimerIdCounter {
public:
    u16 Next() {
        const u16 id = next_;
        next_ = next_ >= kNoTimerId - 1 ? 0 : u16(next_ + 1);
        return id;
    }
    void SetNext(u16 next) { next_ = next < kNoTimerId ? next : 0; }

private:
    u16 next_ = 0;
};
