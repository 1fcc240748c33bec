// A mailbox's identity: its slot in the post office and the sequence number it was
// registered under. A stale id (its mailbox gone, the slot reused) no longer matches.
#pragma once

#include "kernel/types.h"

struct tMailboxId {
    u16 slot = 0xFFFF;
    u16 sequence = 0;

    friend bool operator==(const tMailboxId&, const tMailboxId&) = default;
};

inline constexpr u16 kNoMailboxSlot = 0xFFFF;
inline constexpr tMailboxId kNoMailbox{kNoMailboxSlot, 0};
