// The Sonar range record (record 7) of the current setting set, read or changed on the
// harness's probe task.
#pragma once

#include "sonar/records/interface_sonar.h"
#include "tests/support/unit_harness.h"

#include <gtest/gtest.h>

#include <functional>

inline tSonarRecord7 CurrentRecord7(tUnitHarness& unit) {
    tSonarRecord7 r;
    EXPECT_TRUE(unit.RunOnTask([&] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tInterfaceSonar::GetRecord7(preset, &r);
    }));
    return r;
}

// On a task: record 7 of the current setting set changed by `change` and written.
inline void ChangeCurrentRecord7(const std::function<void(tSonarRecord7&)>& change) {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord7 r;
    tInterfaceSonar::GetRecord7(preset, &r);
    change(r);
    tInterfaceSonar::SetRecord7(preset, r, 0);
}

// The same on the harness's probe task; false when the call could not run there.
inline bool ChangeCurrentRecord7(tUnitHarness& unit, const std::function<void(tSonarRecord7&)>& change) {
    return unit.RunOnTask([&] { ChangeCurrentRecord7(change); });
}
