/*
 * Keeps one global set of hooks, replaced whole by SetOverlayHooks.
 */
#include "services/overlay/overlay_hooks.h"

namespace {
constinit tOverlayHooks g_hooks{};
}

void SetOverlayHooks(const tOverlayHooks& hooks) { g_hooks = hooks; }
const tOverlayHooks& OverlayHooks() { return g_hooks; }
