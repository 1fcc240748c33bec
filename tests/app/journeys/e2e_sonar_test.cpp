// The emulator started headless from a fresh folder, in real time, with the default model:
// its sonar runs the built-in scene from the start and keeps up with it.
#include "tests/support/emulator_process.h"

#include <gtest/gtest.h>

namespace e2e_sonar_test {

namespace {

using namespace fftest;

TEST(HeadlessSonar, TheBuiltInSceneRunsWithoutAFullMailbox) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    WriteFile(unit.Path("s.txt"), "wait 5000\nquit\n");
    tProcess p;
    ASSERT_TRUE(p.Start({unit.Exe(), "--headless", "--script", "s.txt"}, {"FISHFINDER_TRACE=1"}, unit.Path("out.txt"),
                        unit.Path("")));
    const int status = p.Wait(60000);
    const std::string output = p.Output();
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(FindLine(output, "Sonar replay: built-in scene"), std::string::npos) << output;
    EXPECT_EQ(FindLine(output, "Mailbox full"), std::string::npos) << output;
}

// A seeded run on the virtual clock: the sonar draws its scene's noise from the seeded
// generator from the first column on.
TEST(HeadlessSonar, ASeededVirtualTimeRunStartsTheSceneAndPowersOff) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    WriteFile(unit.Path("s.txt"), "wait 2000\nquit\n");
    tProcess p;
    ASSERT_TRUE(p.Start({unit.Exe(), "--headless", "--script", "s.txt", "--virtual-time", "--seed", "7"},
                        {"FISHFINDER_TRACE=1"}, unit.Path("out.txt"), unit.Path("")));
    const int status = p.Wait(60000);
    const std::string output = p.Output();
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(FindLine(output, "Sonar replay: built-in scene"), std::string::npos) << output;
}

} // namespace

} // namespace e2e_sonar_test
