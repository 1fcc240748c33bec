// The seconds counter kept by the clock tick, and the global sequence numbers.
#pragma once

#include "kernel/types.h"

// Seconds and milliseconds, read and changed under the kernel lock.
class tSecondsCounter {
public:
    u32 Get() const;
    u32 GetMilliseconds() const;
    // Sets the seconds; the milliseconds restart at 0.
    void Set(u32 seconds);
    // Adds milliseconds and carries every whole second into the seconds.
    void AddMilliseconds(u32 ms);

private:
    u32 seconds_ = 0;
    u32 milliseconds_ = 0;
};

// Returns the global sequence counter and increments it (safe from any thread).
u32 NextSequenceNumber();
