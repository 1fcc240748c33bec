// The sonar test's digital test: the read-outs of the digital step compared with what the
// factory's test fixture feeds the unit (50 depth units, 60 speed units, 13.5 V, and the
// two temperatures), and the message that names what failed.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

// The read-outs as shown (the user's units; volts).
struct tDigitalReadings {
    f32 depth = 0;
    f32 speed = 0;
    f32 temp1 = 0;
    f32 temp2 = 0;
    f32 voltage = 0;
};

// What the model has: its sonar variant and option level (two temperature inputs above
// 1), and the tolerances of the temperatures.
struct tDigitalTestModel {
    u32 sonarVariant = 0;
    u32 optionLevel = 2;
    i32 temp1Tolerance = 4;
    i32 temp2Tolerance = 4;
};

struct tDigitalTestResult {
    bool passed = false;
    // The failure line, "\n", then each reading times ten with its name; empty on a pass.
    tString message;
};

tDigitalTestResult RunDigitalTest(const tDigitalReadings& r, const tDigitalTestModel& model, u32 language);
