// Global objects built by entries: the destructor table and the use-before-build check.
#include "kernel/global_object.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string>* gLog = nullptr;

struct tNoted {
    explicit tNoted(const char* name) : name(name) {}
    ~tNoted() { gLog->push_back(std::string("~") + name); }
    const char* name;
};

constinit tGlobal<tNoted> gFirst{"first"};
constinit tGlobal<tNoted> gSecond{"second"};
constinit tGlobal<tNoted> gThird{"third"};
constinit tGlobal<int> gPlain{"plain"};
constinit tGlobal<tNoted> gNeverBuilt{"never built object"};

void BuildRunAndCheckInChild() {
    std::vector<std::string> log;
    gLog = &log;
    u32 before = GlobalDestructorCount();
    gFirst.Build("first");
    gSecond.Build("second");
    gPlain.Build(7); // trivially destructible: nothing registered
    gThird.Build("third");
    gSecond.Build("again"); // built already: left alone, not registered twice
    bool ok = GlobalDestructorCount() == before + 3 && gSecond->name == std::string("second");
    static std::vector<std::string> seen;
    ok = ok && RunGlobalDestructors([](const char* name) { seen.push_back(name); });
    ok = ok && seen.size() == before + 3 && seen[0] == "third" && seen[1] == "second" &&
         seen[2] == "first";
    ok = ok && log == std::vector<std::string>{"~third", "~second", "~first"};
    ok = ok && !gFirst.IsBuilt() && gPlain.IsBuilt() && GlobalDestructorCount() == 0;
    ok = ok && RunGlobalDestructors() && log.size() == 3; // nothing left to run
    _exit(ok ? 0 : 1);
}

TEST(GlobalObject, DestructorsRunInReverseOrderOfBuildingAndOnlyOnce) {
    // In a child: the run also takes down the program's own globals.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BuildRunAndCheckInChild(), ::testing::ExitedWithCode(0), "");
}

#ifndef NDEBUG
TEST(GlobalObjectDeathTest, UseBeforeItsEntryAbortsWithTheName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)gNeverBuilt->name, "used before its initializer ran: never built object");
}
#endif

} // namespace
