#include "graphics/server/display_applied.h"

#include "graphics/server/graphics_server.h"

#include <atomic>

namespace {

// Read and written under the graphics server lock; atomics so that readers outside it
// (diagnostics, tests) see whole values.
constinit std::atomic<u16> gLastContrast{kNothingApplied};
constinit std::atomic<u16> gLastBrightness{kNothingApplied};
constinit std::atomic<u8> gForceFlag{0};

} // namespace

void ResetDisplayApplied() {
    gLastContrast = kNothingApplied;
    gLastBrightness = kNothingApplied;
    gForceFlag = 0;
}

void SetLastAppliedContrast(u16 value) { gLastContrast = value; }
void SetLastAppliedBrightness(u16 value) { gLastBrightness = value; }

u16 LastAppliedContrast() { return gLastContrast; }
u16 LastAppliedBrightness() { return gLastBrightness; }
void SetDisplayForceFlag(u8 value) { gForceFlag = value; }
u8 DisplayForceFlag() { return gForceFlag; }
