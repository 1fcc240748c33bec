// The whole package table started on the virtual clock.
#include "app/package_table.h"
#include "host/startup/init_task.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/clock.h"
#include "kernel/component_server.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares the package table's constants with a written-out list, then checks what the started
// unit does with them: which packages are registered, who handles their messages, how requests
// fail and how keys and shutdown run. Package numbers become mailboxes through Registered, and a
// mailbox's slot leads to its handler. Work that talks to the component server or waits for an
// answer goes through RunOnTask, while the expectations on its results follow outside, once it has
// returned.
class PackageTable : public UnitHarnessTest {
protected:
    tMailboxId Registered(u32 type) const { return unit.PackageMailbox(type); }
};

// Rows are compared by position, and the order is not simply falling priority: "Tests" at 70
// stands between "Sonar" at 190 and "Graphics" at 180. In this list a stack of 0 goes with a row
// that has no task of its own.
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
    // This must stop the test on a mismatch, because the loop below indexes the expected list by
    // the table's row count and a longer table would read past its end.
    ASSERT_EQ(kPackageTableRows, sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < kPackageTableRows; ++i) {
        EXPECT_STREQ(kPackageTable[i].name, expected[i].name);
        EXPECT_EQ(kPackageTable[i].priority, expected[i].priority) << expected[i].name;
        EXPECT_EQ(kPackageTable[i].stackBytes, expected[i].stack) << expected[i].name;
        EXPECT_EQ(kPackageTable[i].HasOwnTask(), expected[i].ownTask) << expected[i].name;
    }
}

TEST_F(PackageTable, EveryPackageIsFoundInTheRegistry) {
    // Number 13 is left out here because it has no mailbox to be registered; it gets its own check
    // after the loop.
    for (u32 id : {1u, 2u, 3u, 6u, 7u, 9u, 10u, 11u, 12u, 17u, 18u, 20u, 22u}) {
        tMailboxId m = Registered(id);
        EXPECT_NE(m, (tMailboxId{0xFFFE, 0})) << "package " << id;
        EXPECT_TRUE(tMailboxRegistry::IsRegistered(m)) << "package " << id;
    }
    // The MenuServer is reached by direct calls: registered without a mailbox.
    EXPECT_EQ(Registered(13), kNoMailbox);
    // The task-less packages are served by the Initialization task.
    EXPECT_EQ(PackageHandlerForSlot(Registered(11).slot), &PlaceholderMessageHandler);
    EXPECT_EQ(PackageHandlerForSlot(Registered(12).slot), nullptr); // ModeServer: serves no message
    EXPECT_EQ(KeyServer().ListenerCount(), 1);                      // the GroupManager
    EXPECT_GE(unit.TraceIndex("start mode 0"), 0);
}

TEST_F(PackageTable, RequestsToPlaceholdersFailAtOnce) {
    std::vector<i32> results;
    const u32 start = unit.Now();
    ASSERT_TRUE(unit.RunOnTask([&] {
        for (u32 package : {2u, 3u, 11u, 17u, 18u, 20u, 22u}) {
            tPackage p(package);
            tMessageRef<tCertifiedMessage> request;
            NewMessage(request, package, u16(10000));
            tMessageRef<> answer;
            results.push_back(p.Request(request, 10001, answer, kPostTimeoutMs));
        }
    }));
    // The clock is virtual, so a request that waited for its timeout would have moved it. No
    // elapsed time means all seven were turned down by an answer, not by waiting.
    EXPECT_EQ(unit.Now() - start, 0u);
    EXPECT_EQ(results, std::vector<i32>(7, kWrongAnswer));
}

// The Graphics package: a mailbox served by the Initialization task with no handler (its
// messages are released unhandled), registered as type 9 with precedence 128: a newcomer
// of precedence 128 goes before it, one of 127 after it.
TEST_F(PackageTable, GraphicsHasAMailboxButNoHandler) {
    const tMailboxId graphics = Registered(9);
    ASSERT_TRUE(tMailboxRegistry::IsRegistered(graphics));
    EXPECT_EQ(PackageHandlerForSlot(graphics.slot), nullptr);

    tMailboxId first, second, third;
    ASSERT_TRUE(unit.RunOnTask([&] {
        // The lower precedence is registered first on purpose: the order read back, 99 (128),
        // Graphics (128), 98 (127), then cannot be mistaken for the order of registration.
        ComponentServer().RegisterComponent(9, 127, tMailboxId{98, 1});
        ComponentServer().RegisterComponent(9, 128, tMailboxId{99, 1});
        tComponentAddress address;
        ComponentServer().GetComponent(9, 0, &first, &address);
        ComponentServer().GetComponent(9, 1, &second, &address);
        ComponentServer().GetComponent(9, 2, &third, &address);
    }));
    EXPECT_EQ(first, (tMailboxId{99, 1}));
    EXPECT_EQ(second, graphics);
    EXPECT_EQ(third, (tMailboxId{98, 1}));
}

TEST_F(PackageTable, KeysReachTheGroupManagerAndShutDownPowersOff) {
    ASSERT_TRUE(unit.Click("ENTER"));
    EXPECT_TRUE(KeyServer().TakeKeyActivity());
    EXPECT_FALSE(unit.PoweredOff());
    unit.CloseBox();
    ASSERT_TRUE(unit.Idle());
    EXPECT_TRUE(unit.PoweredOff());
    const int down = unit.TraceIndex("key down 6");
    // A text missing from the trace gives a negative index, so this check has to hold before the
    // comparisons below mean anything: with both key lines absent, nothing else would show that
    // the press was lost.
    EXPECT_GE(down, 0);
    EXPECT_GT(unit.TraceIndex("key up 6"), down);
    EXPECT_GT(unit.TraceIndex("power off"), unit.TraceIndex("key up 6"));
}

// Packages 12 and 9 have no handler and 18 has a placeholder, so both ways of dropping a message
// are covered. Each gets 200 messages, numbered 0 to 49 four times over.
TEST_F(PackageTable, TheHeapReturnsToItsBaselineAfterUnhandledMessages) {
    const u32 baseline = unit.HeapInUse();
    for (u32 package : {12u, 9u, 18u}) {
        for (int i = 0; i < 200; ++i) unit.Post<tMessage>(package, package, u16(i % 50));
    }
    // The queued messages still hold heap until they are taken and released, so the unit must run
    // idle before the heap is measured again.
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(unit.HeapInUse(), baseline);
}

} // namespace
