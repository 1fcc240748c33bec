// The EventGenerator task (package 22, own task, priority 140) and its message dispatch.
#pragma once

#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u8 kEventGeneratorPriority = 140;
inline constexpr u32 kEventGeneratorStackBytes = 12000;
// Ids of package 22 below this go through the handler table.
inline constexpr u16 kEventGeneratorHandlerIds = 55;

// The task's body: registers its mailbox as component 22, installs the 20 ms tick,
// asks to be told of its own registration (the start-up step runs on that notice) and
// serves the mailbox for ever.
void EventGeneratorTask();

// Handles one message taken from the EventGenerator's mailbox: package 22 ids 0, 2, 5-8,
// 48 and 50; the ComponentServer's notice 1 (the start-up step, once); Sonar ids 0-3,
// 30, 53 and Flash ids 14, 20, 23, 30 (to the sonar source, the log recorder and the
// device list). Everything else is released without effect; a request gets an error
// answer at once so that its sender does not wait. True when a handler ran.
bool DispatchEventGeneratorMessage(tMessageRef<>& message);
