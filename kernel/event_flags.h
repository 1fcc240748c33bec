// An event-flag group: bits are set into it, and waiting tasks wake when all bits of the
// group's mask are set, which clears the group again. When the mask completes with
// nobody waiting the bits stay set, so the next Wait returns at once.
#pragma once

#include "kernel/task_waiter.h"
#include "kernel/types.h"

class tEventFlags {
public:
    explicit tEventFlags(u32 mask) : mask(mask) {}
    ~tEventFlags();
    tEventFlags(const tEventFlags&) = delete;
    tEventFlags& operator=(const tEventFlags&) = delete;

    // Returns when all mask bits are set (clearing them). False when refused (inside an
    // interrupt, or not on the running task).
    bool Wait();
    // ORs bits into the group; may be called inside interrupts.
    void Set(u32 bits);

    u32 mask;
    u32 flags = 0;
    tTaskWaiterList waiters;
};
