// The Sonar range record (record 7) of the current setting set, read on the harness's
// probe task.
#pragma once

#include "sonar/records/interface_sonar.h"
#include "tests/support/unit_harness.h"

#include <gtest/gtest.h>

inline tSonarRecord7 CurrentRecord7(tUnitHarness& unit) {
    tSonarRecord7 r;
    EXPECT_TRUE(unit.RunOnTask([&] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tInterfaceSonar::GetRecord7(preset, &r);
    }));
    return r;
}
