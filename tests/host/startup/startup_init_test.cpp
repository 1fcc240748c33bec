// The Initialization task on the virtual clock with a small package table of its own.
#include "host/startup/init_task.h"
#include "host/startup/package_row_placeholder.h"
#include "host/startup/startup.h"
#include "kernel/clock.h"
#include "kernel/component_server.h"
#include "kernel/heap.h"
#include "kernel/idle.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/virtual_clock.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Entries and handlers log from kernel tasks while the test body reads, so both sides take this
// lock. SetUp clears the list without it, after the kernel reset and before the unit starts.
std::mutex gLogLock;
std::vector<std::string> gLog;
void Log(const std::string& s) {
    std::lock_guard<std::mutex> g(gLogLock);
    gLog.push_back(s);
}
std::vector<std::string> Logged() {
    std::lock_guard<std::mutex> g(gLogLock);
    return gLog;
}

// The mailbox registered for a package id.
tMailboxId Registered(u32 type) {
    // Without the registry's mutex: the test driver is no task.
    tMailboxId mailbox;
    // A package with no registration comes back as kNoMailbox, the value the order test compares
    // against.
    if (!ComponentServer().PeekPrimary(type, &mailbox)) return kNoMailbox;
    return mailbox;
}

constexpr u32 kHandledPackage = 31, kSilentPackage = 32, kTaskPackage = 33;

// Parks the calling task for good: nothing else learns of this local mailbox, so no message can
// end the wait and lower tasks get to run.
void Blocked() {
    tMailbox mailbox;
    while (true) mailbox.Receive(kWaitForever);
}

void High() {
    Log("high");
    Blocked();
}
// Serves kTaskPackage from a task of its own, in contrast to the packages set up by an entry
// function.
void Low() {
    Log("low");
    ServePackageMailbox(kTaskPackage);
}
// Logs the context name first, so a test can tell which task ran the handler, then leaves the
// answer to the placeholder.
void Handler(tMessageRef<>& m) {
    Log(std::string("handled ") + std::to_string(m->messageId) + " on " + CurrentContextName());
    PlaceholderMessageHandler(m);
}
void HandledEntry(tPackageStartRecord& r) {
    Log("handled entry on " + std::string(CurrentContextName()));
    StartTasklessPackage(r, kHandledPackage, &Handler);
}
// Registers a mailbox but no handler, so the slot's handler stays null and arriving messages have
// nobody to take them.
void SilentEntry(tPackageStartRecord& r) {
    Log("silent entry");
    StartTasklessPackage(r, kSilentPackage, nullptr);
}
// Leaves its start record untouched, which shows that the start goes on to the next row without a
// mailbox from this one.
void NoMailboxEntry(tPackageStartRecord&) { Log("no mailbox entry"); }

// A row has either a task function or an entry function, the other pointer being null. The
// entries' first numbers, 200, 70 and 150, are deliberately out of order: a start sorted by them
// would log differently from one in table order.
const tPackageRow kRows[] = {
    {0, &IdleTask, nullptr, 3000, "Idle"},
    {255, &High, nullptr, 800, "High"},
    {120, &Low, nullptr, 4096, "Low"},
    {200, nullptr, &HandledEntry, 0, "Handled"},
    {70, nullptr, &NoMailboxEntry, 0, "NoMailbox"},
    {150, nullptr, &SilentEntry, 0, "Silent"},
};

class StartupInit : public ::testing::Test {
protected:
    // Kernel, initialization and component server state outlives a single test, so all three are
    // reset before the start and again in TearDown. Running until idle means each test begins with
    // the start-up log complete.
    void SetUp() override {
        KernelResetForTests();
        InitializationResetForTests();
        ComponentServer().ResetForTests();
        gLog.clear();
        ASSERT_TRUE(StartUnit(kRows, sizeof kRows / sizeof kRows[0], true));
        ASSERT_TRUE(RunUntilIdle());
    }
    void TearDown() override {
        KernelResetForTests();
        InitializationResetForTests();
        ComponentServer().ResetForTests();
    }
    // The driver is no task, so it posts as an interrupt would, between enter and exit. Nothing is
    // posted if the message cannot be made. Callers run the kernel until idle afterwards to have
    // the message handled.
    static void PostFromInterrupt(u32 package, u16 id) {
        InterruptEnter();
        tMessageRef<> m;
        if (NewMessage(m, package, id)) tMailboxRegistry::Post(Registered(package), m, kPostTimeoutMs);
        InterruptExit();
    }
};

// High comes first and Low last, around the three entries, which keep their order in the table.
TEST_F(StartupInit, EntriesRunInTableOrder) {
    EXPECT_EQ(Logged(), (std::vector<std::string>{"high", "handled entry on Initialization", "no mailbox entry",
                                                   "silent entry", "low"}));
    for (u32 package : {kHandledPackage, kSilentPackage, kTaskPackage}) {
        EXPECT_NE(Registered(package), kNoMailbox) << package;
    }
    EXPECT_NE(SharedPackageMailbox(), nullptr);
    EXPECT_NE(PackageHandlerForSlot(Registered(kHandledPackage).slot), nullptr);
    EXPECT_EQ(PackageHandlerForSlot(Registered(kSilentPackage).slot), nullptr);
}

TEST_F(StartupInit, MessagesRunTheirSlotsHandlerOnTheInitializationTask) {
    PostFromInterrupt(kHandledPackage, 7);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged().back(), "handled 7 on Initialization");
}

TEST_F(StartupInit, RequestsToAPlaceholderFailAtOnce) {
    // Static because a lambda converted to a plain function pointer can capture nothing. The -1
    // values show up if the client never runs.
    static i32 results[2] = {-1, -1};
    // A request left unanswered would move the virtual clock on by its time-out, so an unchanged
    // reading proves both answers came at once.
    u32 start = ClockMilliseconds();
    tTask* client = new tTask(
        100,
        [](void*) {
            int i = 0;
            for (u32 package : {kHandledPackage, kTaskPackage}) {
                tPackage p(package);
                tMessageRef<tCertifiedMessage> request;
                NewMessage(request, package, u16(10001));
                tMessageRef<> answer;
                results[i++] = p.Request(request, 10002, answer, kPostTimeoutMs);
            }
        },
        nullptr, 8192, "Client");
    // Like the posts, readying a task from the driver has to look like interrupt work; the client
    // runs in RunUntilIdle.
    InterruptEnter();
    MakeTaskReady(client);
    InterruptExit();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(ClockMilliseconds() - start, 0u); // no time-out waited
    EXPECT_EQ(results[0], kWrongAnswer);        // an error answer, not the one asked for
    EXPECT_EQ(results[1], kWrongAnswer);
}

TEST_F(StartupInit, UnhandledMessagesAreReleased) {
    ASSERT_TRUE(RunUntilIdle());
    // Taken once the unit is idle, so the start's own blocks are part of the baseline and only
    // blocks kept from the 600 messages could raise it.
    u32 baseline = HeapBytesInUse();
    for (int i = 0; i < 300; ++i) PostFromInterrupt(kSilentPackage, u16(i));
    for (int i = 0; i < 300; ++i) PostFromInterrupt(kTaskPackage, u16(i));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

} // namespace
