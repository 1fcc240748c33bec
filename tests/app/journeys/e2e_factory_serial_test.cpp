// The factory serial test end to end in real time: FF100 started with TEST walks to the
// serial port test, where MENU runs the loop-back test. Port 1 on a pseudo-terminal whose
// other end socat loops back passes; port 1 closed ("none") fails. The walk's start mode
// leaves burn-in mode (record 97) set.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace fftest;

constexpr u32 kBurnInModeRecord = 97;

// Once the test page is up (a key before the first page would be dropped), from the
// display test past the key and backlight tests (FF100 has no sonar step) to the serial
// test, then MENU and time for the test to answer.
const char kSerialRun[] = "wait 1500\nidle\n"
                          "click EXIT\nidle\nclick EXIT\nidle\nclick EXIT\nidle\n"
                          "click MENU\nidle\nwait 500\nidle\n"
                          "quit\n";

tJourneyRun RunSerialTest(const tUnitFolder& unit, const std::string& port1) {
    tJourneyOptions options = Words({"TEST"}, false);
    options.env.push_back("FISHFINDER_COM1=" + port1);
    return RunJourney(unit, kSerialRun, options);
}

// What the last test of port 1 traced, "Passed" or "Failed": the serial test runs once
// when it opens and once more on MENU (the pseudo-terminal may answer the first test late
// on a loaded machine).
std::string LastPortOneResult(const std::string& output) {
    const std::string line = "SerPort 1: ";
    const size_t at = output.rfind(line);
    return at == std::string::npos ? "" : output.substr(at + line.size(), 6);
}

TEST(FactorySerialJourney, PortOneLoopedBackPassesAndClosedFails) {
    // As a unit harness booted earlier in this process leaves it: the port the journey
    // names must still be the one the emulator opens.
    ::setenv("FISHFINDER_COM1", "none", 1);
    tUnitFolder unit("FF100");
    ASSERT_TRUE(unit.Ok());
    const std::string com1 = unit.Path("com1");
    tProcess loopBack; // what the unit writes to com1 comes back to it
    ASSERT_TRUE(StartSocat(loopBack, unit, "pty,raw,echo=0,link=" + com1, "PIPE", {com1}))
        << ReadFile(unit.Path("socat.txt"));

    const tJourneyRun looped = RunSerialTest(unit, com1);
    ASSERT_EQ(looped.status, 0) << looped.output;
    EXPECT_EQ(MissingInOrder(looped.output, {"start mode 1", "power off"}), "") << looped.output;
    EXPECT_EQ(CountOf(looped.output, "SerPort 1: "), 2) << looped.output;
    EXPECT_EQ(LastPortOneResult(looped.output), "Passed") << looped.output;
    EXPECT_EQ(ReadStoredRecords(unit)[kBurnInModeRecord], std::vector<u8>{1});

    tUnitFolder closedUnit("FF100");
    ASSERT_TRUE(closedUnit.Ok());
    const tJourneyRun closed = RunSerialTest(closedUnit, "none");
    ASSERT_EQ(closed.status, 0) << closed.output;
    EXPECT_EQ(MissingInOrder(closed.output, {"start mode 1", "power off"}), "") << closed.output;
    EXPECT_EQ(CountOf(closed.output, "SerPort 1: "), 2) << closed.output;
    EXPECT_EQ(LastPortOneResult(closed.output), "Failed") << closed.output;
    EXPECT_EQ(ReadStoredRecords(closedUnit)[kBurnInModeRecord], std::vector<u8>{1});
}

} // namespace
