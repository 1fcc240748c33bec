// The whole package table started on the virtual clock.
#include "app/app_setup.h"
#include "app/initializers.h"
#include "app/package_table.h"
#include "host/startup/exit_flag.h"
#include "host/startup/init_task.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/clock.h"
#include "kernel/component_server.h"
#include "kernel/heap.h"
#include "kernel/interrupt.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "kernel/virtual_clock.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex gTraceLock;
std::vector<std::string> gTrace;
void Capture(const char* line) {
    std::lock_guard<std::mutex> g(gTraceLock);
    gTrace.push_back(line);
}
std::vector<std::string> Traced() {
    std::lock_guard<std::mutex> g(gTraceLock);
    return gTrace;
}

class PackageTable : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests();
        InitializationResetForTests();
        ComponentServer().ResetForTests();
        GroupManager().ResetForTests();
        ResetExitFlagForTests();
        RunGlobalInitializers();
        SetUnitLink(MakeUnitLink());
        gTrace.clear();
        SetTraceSink(&Capture);
        ASSERT_TRUE(StartUnit(kPackageTable, kPackageTableRows, true));
        ASSERT_TRUE(RunUntilIdle());
    }
    void TearDown() override {
        KernelResetForTests();
        InitializationResetForTests();
        ComponentServer().ResetForTests();
        KeyServer().ResetForTests();
        GroupManager().ResetForTests();
        ResetExitFlagForTests();
        SetTraceSink(nullptr);
        SetUnitLink(tUnitLink{});
    }
    static tMailboxId Registered(u32 type) {
        // Without the registry's mutex: the test driver is no task.
        tMailboxId mailbox;
        if (!ComponentServer().PeekPrimary(type, &mailbox)) return {0xFFFE, 0};
        return mailbox;
    }
};

TEST_F(PackageTable, RowsInOrderWithTheirPrioritiesAndStacks) {
    const struct {
        const char* name;
        u32 priority, stack;
        bool ownTask;
    } expected[] = {
        {"Idle", 0, 3000, true},           {"ComponentServer", 255, 800, true}, {"Audio", 210, 8192, true},
        {"KeyServer", 200, 0, false},      {"Sonar", 190, 8192, true},          {"Tests", 70, 0, false},
        {"Graphics", 180, 0, false},       {"DataStorage", 160, 4608, true},    {"MenuServer", 150, 0, false},
        {"ModeServer", 150, 0, false},     {"Flash", 145, 4096, true},          {"EventGenerator", 140, 12000, true},
        {"Alarms", 130, 0, false},         {"GroupManager", 100, 12000, true},  {"SerialServer", 100, 0, false},
        {"FlashProgrammer", 90, 4096, true}, {"Overlay Data", 50, 4096, true},
    };
    ASSERT_EQ(kPackageTableRows, sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < kPackageTableRows; ++i) {
        EXPECT_STREQ(kPackageTable[i].name, expected[i].name);
        EXPECT_EQ(kPackageTable[i].priority, expected[i].priority) << expected[i].name;
        EXPECT_EQ(kPackageTable[i].stackBytes, expected[i].stack) << expected[i].name;
        EXPECT_EQ(kPackageTable[i].HasOwnTask(), expected[i].ownTask) << expected[i].name;
    }
}

TEST_F(PackageTable, EveryPackageIsFoundInTheRegistry) {
    for (u32 id : {1u, 2u, 3u, 6u, 7u, 9u, 10u, 11u, 12u, 17u, 18u, 20u, 22u}) {
        tMailboxId m = Registered(id);
        EXPECT_NE(m, (tMailboxId{0xFFFE, 0})) << "package " << id;
        EXPECT_TRUE(tMailboxRegistry::IsRegistered(m)) << "package " << id;
    }
    // The MenuServer is reached by direct calls: registered without a mailbox.
    EXPECT_EQ(Registered(13), kNoMailbox);
    // The task-less packages are served by the Initialization task.
    EXPECT_EQ(PackageHandlerForSlot(Registered(11).slot), &PlaceholderMessageHandler);
    EXPECT_EQ(PackageHandlerForSlot(Registered(12).slot), nullptr); // ModeServer: no handler yet
    EXPECT_EQ(KeyServer().ListenerCount(), 1);                      // the GroupManager
    bool started = false;
    for (const std::string& line : Traced()) started |= line.find("start mode 0") != std::string::npos;
    EXPECT_TRUE(started);
}

TEST_F(PackageTable, RequestsToPlaceholdersFailAtOnce) {
    static std::vector<i32> results;
    results.clear();
    u32 start = ClockMilliseconds();
    tTask* client = new tTask(
        60,
        [](void*) {
            for (u32 package : {2u, 3u, 11u, 17u, 18u, 20u, 22u}) {
                tPackage p(package);
                tMessageRef<tCertifiedMessage> request;
                NewMessage(request, package, u16(10000));
                tMessageRef<> answer;
                results.push_back(p.Request(request, 10001, answer, kPostTimeoutMs));
            }
        },
        nullptr, 8192, "Client");
    InterruptEnter();
    MakeTaskReady(client);
    InterruptExit();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(ClockMilliseconds() - start, 0u);
    EXPECT_EQ(results, std::vector<i32>(7, kWrongAnswer));
}

// The Graphics package: a mailbox served by the Initialization task with no handler (its
// messages are released unhandled), registered as type 9 with precedence 128: a newcomer
// of precedence 128 goes before it, one of 127 after it.
TEST_F(PackageTable, GraphicsHasAMailboxButNoHandler) {
    const tMailboxId graphics = Registered(9);
    ASSERT_TRUE(tMailboxRegistry::IsRegistered(graphics));
    EXPECT_EQ(PackageHandlerForSlot(graphics.slot), nullptr);

    static tMailboxId first, second, third;
    tTask* client = new tTask(
        60,
        [](void*) {
            ComponentServer().RegisterComponent(9, 127, tMailboxId{98, 1});
            ComponentServer().RegisterComponent(9, 128, tMailboxId{99, 1});
            tComponentAddress address;
            ComponentServer().GetComponent(9, 0, &first, &address);
            ComponentServer().GetComponent(9, 1, &second, &address);
            ComponentServer().GetComponent(9, 2, &third, &address);
        },
        nullptr, 8192, "Client");
    InterruptEnter();
    MakeTaskReady(client);
    InterruptExit();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(first, (tMailboxId{99, 1}));
    EXPECT_EQ(second, graphics);
    EXPECT_EQ(third, (tMailboxId{98, 1}));
}

TEST_F(PackageTable, KeysReachTheGroupManagerAndShutDownPowersOff) {
    CallUnit([](const tUnitLink& link) {
        link.keyDown(6);
        link.keyUp(6);
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(KeyServer().TakeKeyActivity());
    EXPECT_FALSE(ExitRequested());
    CallUnit([](const tUnitLink& link) { link.shutDown(); });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(ExitRequested());
    std::vector<std::string> t = Traced();
    auto at = [&](const char* text) {
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].find(text) != std::string::npos) return int(i);
        }
        return -1;
    };
    EXPECT_GE(at("key down 6"), 0);
    EXPECT_GT(at("key up 6"), at("key down 6"));
    EXPECT_GT(at("power off"), at("key up 6"));
}

TEST_F(PackageTable, TheHeapReturnsToItsBaselineAfterUnhandledMessages) {
    u32 baseline = HeapBytesInUse();
    for (u32 package : {12u, 9u, 18u}) {
        for (int i = 0; i < 200; ++i) {
            InterruptEnter();
            tMessageRef<> m;
            if (NewMessage(m, package, u16(i % 50))) tMailboxRegistry::Post(Registered(package), m, kPostTimeoutMs);
            InterruptExit();
        }
    }
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

} // namespace
