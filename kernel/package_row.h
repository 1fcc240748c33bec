// A row of the package table: how start-up starts one package of the unit.
//
// A row with a task entry becomes a task of its own. A row with an inline entry has no
// task: the Initialization task calls the entry once with a start record, and from then
// on serves the package's messages through the shared mailbox.
#pragma once

#include "kernel/mailbox.h"
#include "kernel/message.h"
#include "kernel/types.h"

#include <cstddef>

// Handles one message posted to a task-less package's mailbox (on the Initialization
// task). The caller releases the message afterwards.
using tPackageHandler = void (*)(tMessageRef<>& message);

// Filled in by a task-less package's entry.
struct tPackageStartRecord {
    tMailbox* sharedMailbox = nullptr; // the Initialization task's mailbox; redirect to it
    u16 slot = kNoMailboxSlot;         // the package mailbox's slot; kNoMailboxSlot: none
    tPackageHandler handler = nullptr;
};

using tPackageTaskEntry = void (*)();
using tPackageInlineEntry = void (*)(tPackageStartRecord& record);

struct tPackageRow {
    u32 priority;                   // only the low byte is used
    tPackageTaskEntry taskEntry;    // own task: its body (never returns)
    tPackageInlineEntry inlineEntry; // no task of its own: run once by Initialization
    u32 stackBytes;                 // of the own task; 0 for task-less rows
    const char* name;

    bool HasOwnTask() const { return taskEntry != nullptr && stackBytes != 0; }
};
