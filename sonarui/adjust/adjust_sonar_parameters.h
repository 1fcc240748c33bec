// What the rows that open the adjust dialog (1, 1007) hand it: whether the flasher shows
// the ice-fishing look, so that a step on the flasher page reaches the flasher's own
// sensitivity (its pane variant 2) rather than the plain one (1).
#pragma once

#include "kernel/types.h"
#include "windows/window/window_factory_port.h"

class tAdjustSonarParameters : public tWindowParameters {
public:
    static constexpr u32 kKind = kWindowParametersAdjustSonar;
    u32 Kind() const override { return kKind; }
    // 1 when the flasher's pane variant is 2, else 0 (no parameters: 0).
    u8 flasherIceLook = 0;
};

// The parameters as the flasher shows itself now (the window factory's record 26).
tAdjustSonarParameters* MakeAdjustSonarParameters();
