/*
 * Keeps one shared instance number in a relaxed atomic, which orders no other memory.
 */
#include "sonarui/records/focused_sonar_instance.h"

#include <atomic>

namespace {
std::atomic<u16> focusedInstance{0};
}

u16 FocusedSonarInstance() { return focusedInstance.load(std::memory_order_relaxed); }
void SetFocusedSonarInstance(u16 instance) { focusedInstance.store(instance, std::memory_order_relaxed); }
