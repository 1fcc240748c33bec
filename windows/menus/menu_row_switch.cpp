/*
 * Decides from the model's capabilities whether a sonar row is on; types outside 1000..1028 pass
 * untested.
 */
#include "windows/menus/menu_row_switch.h"

#include "host/identity/model.h"

namespace {
constexpr i32 kFrequencyIndices = 5;
} // namespace

u32 ModelFrequencyCount() {
    u32 count = 0;
    for (i32 f = 0; f < kFrequencyIndices; ++f)
        if (HasProductFeature(f)) ++count;
    return count;
}

bool MenuRowSwitchedOn(u32 type) {
    if (type < kFirstSonarMenuRow || type > kLastSonarMenuRow) return true;
    // Tested before the two special rows, so neither can be on without this capability.
    if (GetModelCapabilityByte(1) == 0) return false;
    if (type == kFrequencyMenuRow) return ModelFrequencyCount() >= 2;
    if (type == kSplitFlasherMenuRow) return GetProductChannelCount() > 1;
    return true;
}
