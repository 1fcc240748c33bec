/*
 * Keeps one hook table, replaced whole by each set and read by reference without a lock.
 */
#include "services/event_generator/event_generator_hooks.h"

namespace {
constinit tEventGeneratorHooks gHooks;
}

void SetEventGeneratorHooks(const tEventGeneratorHooks& hooks) { gHooks = hooks; }
const tEventGeneratorHooks& EventGeneratorHooks() { return gHooks; }
