// Host file calls of the devices run off the CPU (HostWait), so a slow medium lets the
// timer and other interrupts run meanwhile. Devices are called under the file-system
// lock, never under the kernel lock.
#pragma once

#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"

template <class F>
auto OffCpu(F&& call) {
    decltype(call()) result{};
    if (KernelLockHeldByMe() || !HostWait([&] { result = call(); })) result = call();
    return result;
}
