// The shallow-water alarm's watch over a run of depth readings: when it is raised, when
// it may be raised again, and the readings that never raise it.
#include "services/event_generator/event_generator_records.h"
#include "sonar/source/shallow_alarm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One reading: depth below the surface (NaN: unknown), sonar running, alarm on, set depth.
struct tStep {
    f64 depth;
    bool running = true;
    bool enabled = true;
    f32 limit = 30.0f;
};

constexpr f64 kUnknown = std::numeric_limits<f64>::quiet_NaN();

// "R" where a reading raised the alarm, "." where it did not.
std::string Raised(const std::vector<tStep>& steps) {
    tShallowAlarmWatch watch;
    std::string out;
    for (const tStep& s : steps) {
        tShallowAlarmReading r;
        r.enabled = s.enabled;
        r.limitFeet = s.limit;
        r.sonarRunning = s.running;
        r.depthKnown = !std::isnan(s.depth);
        r.depthFeet = std::isnan(s.depth) ? 0.0 : s.depth;
        out += watch.Update(r) ? 'R' : '.';
    }
    return out;
}

struct tCase {
    const char* name;
    std::vector<tStep> steps;
    const char* raised;
};

TEST(ShallowAlarmWatch, RaisesUnderTheDepthAndAgainOnlyAfterTheDepthCameBackAbove) {
    const tCase cases[] = {
        {"falls under the set depth", {{40}, {31}, {30}, {29.9}, {20}}, "...R."},
        {"already under when switched on: at once", {{19}, {19}}, "R."},
        {"back above within the hysteresis (5 %)", {{25}, {31}, {31.4}, {25}}, "R..."},
        {"back above past the hysteresis, then under", {{25}, {31.6}, {29}, {40}, {29}}, "R.R.R"},
        {"switched off and on again while shallow", {{25}, {25, true, false}, {25}}, "R.R"},
        {"a new set depth while shallow", {{25}, {25, true, true, 40.0f}, {25, true, true, 40.0f}}, "RR."},
        {"sonar stopped", {{25, false}, {20, false}, {20}}, "..R"},
        {"depth unknown", {{kUnknown}, {kUnknown}, {20}}, "..R"},
        {"stopped or unknown never re-arms", {{25}, {50, false}, {kUnknown}, {25}}, "R..."},
        {"switched off", {{25, true, false}, {10, true, false}}, ".."},
        {"no depth set", {{25, true, true, 0.0f}, {-1, true, true, 0.0f}}, ".."},
        {"a set depth that is not a number", {{25, true, true, std::numeric_limits<f32>::quiet_NaN()}}, "."},
    };
    for (const tCase& c : cases) EXPECT_EQ(Raised(c.steps), c.raised) << c.name;
}

// The switch is record 9's bit 0 (the menu's "Enabled"), the depth its first value; the
// fish alarm's bit 4 is not the shallow alarm's.
TEST(ShallowAlarmWatch, ReadsRecord9AsTheMenuWritesIt) {
    tAlarmSettings record;
    EXPECT_FALSE(ShallowAlarmSetting(record).enabled);
    record.flags = 0x10;
    EXPECT_FALSE(ShallowAlarmSetting(record).enabled);
    record.flags = 0x11;
    record.values[0] = 96.0f;
    const tShallowAlarmReading r = ShallowAlarmSetting(record);
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.limitFeet, 96.0f);
}

} // namespace
