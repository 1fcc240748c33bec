// Leaving the display test as a technician does, end to end: a fresh FF140 (no scene, so
// the screens stand still) started headless on the virtual clock with LCDTEST or TEST,
// ENTER to turn the screen over, then EXIT. What follows (the page's menu, the TEST
// walk's key test) shows as it does when ENTER was never pressed: not inverted.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <string>

namespace display_test_journey_test {

namespace {

using namespace fftest;

struct tLeaving {
    const char* name;
    const char* word;
    // After leaving: LCDTEST's page with its menu open; TEST's next step as it opens.
    const char* after;
};

constexpr tLeaving kCases[] = {
    {"LCDTEST", "LCDTEST", "click MENU\nwait 500\nidle\n"},
    {"TEST walk", "TEST", ""},
};

std::string Script(bool enter, const char* after) {
    std::string s = "wait 1000\nidle\nshot lcd test.png\n";
    if (enter) s += "click ENTER\nidle\nshot lcd inverted.png\n";
    s += "click EXIT\nwait 500\nidle\n";
    s += after;
    s += "shot lcd left.png\nquit\n";
    return s;
}

TEST(DisplayTestJourney, EnterThenExitLeavesTheScreenAsItWasBeforeTheTest) {
    for (const tLeaving& c : kCases) {
        SCOPED_TRACE(c.name);
        tUnitFolder inverted("FF140"), plain("FF140");
        ASSERT_TRUE(inverted.Ok());
        ASSERT_TRUE(plain.Ok());
        const tJourneyRun r = RunJourney(inverted, Script(true, c.after), Words({c.word}));
        ASSERT_EQ(r.status, 0) << r.output;
        const tJourneyRun p = RunJourney(plain, Script(false, c.after), Words({c.word}));
        ASSERT_EQ(p.status, 0) << p.output;

        // ENTER turned the display test over.
        const tShot test = ReadShot(inverted, "test");
        ASSERT_EQ(test.w, 480);
        EXPECT_TRUE(IsInversionOf(ReadShot(inverted, "inverted"), test));

        // After EXIT the screen is the one a technician sees who never pressed ENTER,
        // and it differs from the display test's.
        const tShot left = ReadShot(inverted, "left"), expected = ReadShot(plain, "left");
        ASSERT_EQ(left.w, 480);
        ASSERT_EQ(expected.w, 480);
        EXPECT_FALSE(expected == test);
        EXPECT_TRUE(left == expected);
        EXPECT_FALSE(IsInversionOf(left, expected));
    }
}

} // namespace

} // namespace display_test_journey_test
