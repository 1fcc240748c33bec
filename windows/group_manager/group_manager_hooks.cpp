/*
 * Holds the one hook table; installing replaces it whole, unset members becoming null.
 */
#include "windows/group_manager/group_manager_hooks.h"

namespace {
constinit tGroupManagerHooks gHooks{};
} // namespace

void SetGroupManagerHooks(const tGroupManagerHooks& hooks) { gHooks = hooks; }
const tGroupManagerHooks& GroupManagerHooks() { return gHooks; }
