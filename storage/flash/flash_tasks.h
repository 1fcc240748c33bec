// The Flash package's two tasks: Flash (priority 145, stack 4096) owns the package
// mailbox and answers quick requests; FlashProgrammer (priority 90, stack 4096) runs
// the worker that executes slow jobs one at a time.
#pragma once

#include "kernel/types.h"

inline constexpr u8 kFlashTaskPriority = 145;
inline constexpr u32 kFlashTaskStack = 4096;
inline constexpr u8 kFlashProgrammerTaskPriority = 90;
inline constexpr u32 kFlashProgrammerTaskStack = 4096;

// Task bodies for the package table; they never return.
void FlashTaskEntry();
void FlashProgrammerTaskEntry();

// The Flash task's set-up (mailbox, registry, ping hook, first presence check) and one
// pass of its loop, for tools and tests that drive the package themselves.
void FlashTaskStart();
void FlashTaskServeOne();

// Power off: flushes every present device.
void FlashFlushDevices();
