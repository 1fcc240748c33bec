// Result codes of the kernel's mailbox and request calls.
#pragma once

#include "kernel/types.h"

enum : i32 {
    kKernelDone = 0,
    kNoSuchMailbox = 10000,     // unregistered slot, stale sequence, or slot out of range
    kMailboxFull = 10001,       // the target already holds kMailboxCapacity messages
    kNoMailInTime = 10002,      // no mail within the time-out
    kMailboxEmpty = 10100,      // Poll, tPackage::Request
    kReplyMailboxGone = 10201,  // a request's reply mailbox is not registered
    kWrongAnswer = 10300,       // the answer to a request is not the expected one
};
