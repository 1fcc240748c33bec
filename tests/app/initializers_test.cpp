// The global initializer list: its order, the destructors it registers, and a global used
// before its entry.
#include "app/initializers.h"
#include "app/package_table.h"
#include "host/startup/startup.h"
#include "kernel/component_server.h"
#include "kernel/global_object.h"
#include "kernel/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> ListNames() {
    int count = 0;
    const tInitializer* list = GlobalInitializers(&count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(list[i].what);
    return names;
}

TEST(GlobalInitializers, EntriesStandInTheirGroupsInOrder) {
    const std::vector<std::string> expected = {
        // ahead of the groups
        "real clock", "executable name",
        // 1 the Audio engine
        "Audio engine",
        // 2 ComponentServer
        "component registry",
        // 3 control images (with what they need from graphics)
        "embedded fonts", "image groups", "graphics server", "control images",
        // 4 the masked edits' character sets
        "masked edit character sets",
        // 5 storage
        "host file table", "host image file system", "settings records in memory", "settings flash image",
        "settings store", "settings storage", "file-system lock", "drive sources",
        "device kind table", "storage device kinds", "FAT device kinds", "Flash server", "ATA read-ahead",
        "chart-library adapter mutex", "EventGenerator server", "data values", "demo mode", "sonar log recorder",
        "XML file access",
        // 7 graphics and windows
        "window layer", "GroupManager", "GroupManager timers", "Audio key sounds", "KeyServer listeners",
        "EventGenerator window listeners",
        "on-screen keyboard", "Alarms package",
        // 8 menus and modes
        "menu records", "menu state", "settings menus", "sonar menu rows", "overlay Show row", "Mute audio", "About entry",
        "page registry", "SerialServer",
        // 9 sonar
        "sonar server", "sonar hooks", "sonar source", "fish alarm switch", "Tests server",
        // 10 window factory
        "window factory servers", "sonar window classes", "service window classes", "start modes", "overlays",
        // 11 host platform
        "COM ports", "CPU token", "system timer thread", "idle event group", "host exit flag",
        "clipboard service", "virtual clock", "screen buffer"};
    EXPECT_EQ(ListNames(), expected);
}

// Runs in a child: the destructors take down the objects every other test uses.
void RunListThenDestructorsInChild() {
    // From objects gone (as before the list): in a debug build an entry that used an
    // object built only by a later entry would abort here.
    if (!RunGlobalDestructors()) _exit(2);
    u32 heapBefore = HeapBytesInUse();
    RunGlobalInitializers();
    u32 heapBuilt = HeapBytesInUse();
    static std::vector<std::string> order;
    bool ran = RunGlobalDestructors([](const char* name) { order.push_back(name); });
    // Everything the objects took from the unit's heap went back with them.
    u32 heapAfter = HeapBytesInUse();
    auto at = [](const char* name) {
        return std::find(order.begin(), order.end(), std::string(name)) - order.begin();
    };
    // Later entries go first: host platform, then storage, then the registry; the
    // executable's name (the first with a destructor) last.
    bool ok = ran && GlobalDestructorCount() == 0 && !order.empty() && order.back() == "executable name" &&
              at("system timer thread") < at("CPU token") && at("CPU token") < at("COM ports (tSerial)") &&
              at("COM ports (tSerial)") < at("settings store (tDataStore)") &&
              at("settings store (tDataStore)") < at("settings flash image") &&
              at("settings flash image") < at("graphics server (tGraphicsServer)") &&
              at("graphics server (tGraphicsServer)") < at("component registry") &&
              at("host exit flag") < at("COM ports (tSerial)");
    bool heapOk = heapBefore == 0 && heapBuilt > 0 && heapAfter == 0;
    if (!ok)
        for (const std::string& name : order) std::fprintf(stderr, "destroyed: %s\n", name.c_str());
    if (!heapOk)
        std::fprintf(stderr, "heap bytes in use: %u before the list, %u built, %u after\n", heapBefore, heapBuilt,
                     heapAfter);
    ok = ok && heapOk;
    _exit(ok ? 0 : 1);
}

TEST(GlobalInitializers, DestructorsRunInReverseAfterTheListAndGiveBackTheHeap) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunListThenDestructorsInChild(), ::testing::ExitedWithCode(0), "");
}

void StartUnitThenTryDestructorsInChild() {
    RunGlobalInitializers();
    bool started = StartUnit(kPackageTable, kPackageTableRows, true);
    u32 before = GlobalDestructorCount();
    bool refused = !RunGlobalDestructors();
    _exit(started && refused && GlobalDestructorCount() == before ? 0 : 1);
}

TEST(GlobalInitializers, DestructorsWaitWhileTaskThreadsExist) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartUnitThenTryDestructorsInChild(), ::testing::ExitedWithCode(0), "");
}

#ifndef NDEBUG
TEST(GlobalInitializersDeathTest, ARegistryUsedAfterItsObjectWentAwayAbortsWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            RunGlobalDestructors();
            (void)ComponentServer();
        },
        "used before its initializer ran: component registry");
}
#endif

} // namespace
