// The host CPU the unit runs on.
//
// The emulated board has one CPU, and its tasks and interrupts take turns on it: a CPU
// token passes from thread to thread. Passing it to a thread that sleeps on another host
// CPU wakes that CPU through the host's scheduler, often out of an idle state, which
// costs more than the unit's work between two task switches; on one host CPU it is a
// plain context switch. So start-up keeps the unit's threads on one host CPU.
#pragma once

#include <cstdint>

// The host CPUs a thread may run on (at most 1024).
struct tHostCpus {
    std::uint64_t bits[16] = {};
    bool known = false;
};

// The CPUs the calling thread may run on now.
tHostCpus ThisThreadHostCpus();

// Binds the calling thread to the host CPU it runs on now; the threads it and they make
// from then on inherit the binding. Where the host refuses, nothing changes.
void KeepUnitOnThisHostCpu();

// Gives the calling thread the CPUs it had (a thread that outlives its unit).
void RestoreHostCpus(const tHostCpus& cpus);
