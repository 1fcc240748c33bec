// Stream forms of the kernel's message types.
//
// A mailbox id is its slot, then its sequence number, each 16 bits. A component address
// {u32, u16} is a 32-bit then a 16-bit value. 16-bit message fields are written as 16
// bits and read back sign-extended (WriteEnum16 / ReadEnum16). The error message writes
// its code as 16 bits; reading makes a new tMessageError with the sign-extended code.
// Every reader leaves its target unchanged when the data ends early.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "lib/serialize/serialize.h"

tSerialize& operator<<(tSerialize& s, const tMailboxId& id);
tSerialize& operator>>(tSerialize& s, tMailboxId& id);

tSerialize& WriteComponentAddress(tSerialize& s, u32 address, u16 id);
tSerialize& ReadComponentAddress(tSerialize& s, u32& address, u16& id);

// tMessageError::Write and tMessageError::Read.
tSerialize& WriteMessageError(tSerialize& s, const tMessageError& error);
// Makes a new tMessageError, reads its code and stores it into `out` (which keeps what it
// held when the data ends early or the heap is exhausted).
tSerialize& ReadMessageError(tSerialize& s, tMessageRef<>& out);
