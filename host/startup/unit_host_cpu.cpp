/*
 * Reads, narrows and restores the calling thread's CPU affinity mask, with tHostCpus carrying the
 * saved mask between calls.
 */
#include "host/startup/unit_host_cpu.h"

#include <cstring>
#include <pthread.h>
#include <sched.h>

// The mask is copied bytewise both ways: 16 words of 8 bytes must equal cpu_set_t's 128.
static_assert(sizeof(tHostCpus::bits) == sizeof(cpu_set_t));

tHostCpus ThisThreadHostCpus() {
    tHostCpus cpus;
    cpu_set_t had;
    if (pthread_getaffinity_np(pthread_self(), sizeof had, &had) == 0) {
        std::memcpy(cpus.bits, &had, sizeof had);
        cpus.known = true;
    }
    return cpus;
}

void KeepUnitOnThisHostCpu() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

void RestoreHostCpus(const tHostCpus& cpus) {
    // When the read failed, bits is still all zero, a mask naming no CPU.
    if (!cpus.known) return;
    cpu_set_t had;
    std::memcpy(&had, cpus.bits, sizeof had);
    pthread_setaffinity_np(pthread_self(), sizeof had, &had);
}
