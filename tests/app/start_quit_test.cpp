// The emulator started headless and quit at once, ten times in a row from one folder (the
// later runs load the settings file the earlier ones wrote). In the asan and tsan builds the
// emulator under test carries the same sanitizer, so a report on its output is a fault of
// start-up or power-off: the global initializer list, the package start and the exit.
#include "tests/support/emulator_process.h"

#include <gtest/gtest.h>

namespace start_quit_test {

namespace {

using namespace fftest;

// What AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer and ThreadSanitizer
// print at the head of a report.
const char* const kReportMarks[] = {"ERROR: AddressSanitizer", "runtime error", "ERROR: LeakSanitizer",
                                    "WARNING: ThreadSanitizer", "ThreadSanitizer: "};

TEST(HeadlessStartAndQuit, TenRunsExitCleanlyWithoutASanitizerReport) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    WriteFile(unit.Path("s.txt"), "idle\nquit\n");
    for (int run = 1; run <= 10; ++run) {
        tProcess p;
        ASSERT_TRUE(p.Start({unit.Exe(), "--headless", "--script", "s.txt"}, {}, unit.Path("out.txt"), unit.Path("")));
        int status = p.Wait(30000);
        std::string output = p.Output();
        ASSERT_EQ(status, 0) << "run " << run << ":\n" << output;
        for (const char* mark : kReportMarks)
            ASSERT_EQ(output.find(mark), std::string::npos) << "run " << run << ":\n" << output;
    }
}

} // namespace

} // namespace start_quit_test
