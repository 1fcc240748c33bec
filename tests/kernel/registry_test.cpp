// The component registry: ordering, primary notices, subscriptions, removal.
#include "tests/support/kernel_fixture.h"

#include "kernel/component_server.h"
#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The notices queued in a mailbox, as "<id>:<type>:<slot>" texts.
std::vector<std::string> Drain(tMailbox& box) {
    // Polling takes the messages out, so a second call shows only what came since the first. The
    // cast relies on the box holding nothing but component notices. In the texts, id 0 announces a
    // component, 1 a change of primary and 2 a removal.
    std::vector<std::string> out;
    tMessageRef<> m;
    while (box.Poll(m) == 0) {
        auto* n = static_cast<tMsgCPComponent*>(m.Get());
        EXPECT_EQ(n->packageId, kComponentServerPackageId);
        out.push_back(std::to_string(n->messageId) + ":" + std::to_string(n->type) + ":" +
                      (n->mailbox == kNoMailbox ? std::string("none") : std::to_string(n->mailbox.slot)));
    }
    return out;
}

using Notices = std::vector<std::string>;

// Gives each test its own tComponentServer on a freshly set up kernel, so types and subscriptions
// don't carry over. Tests that use the global ComponentServer() must reset it themselves.
class Registry : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        server_ = std::make_unique<tComponentServer>();
    }
    // Reverse order of SetUp: the server goes while the kernel it was built on is still up.
    void TearDown() override {
        server_.reset();
        KernelFixture::TearDown();
    }
    // The slot written as Drain writes it, for building the expected notices.
    std::string S(const tMailbox& box) const { return std::to_string(box.Id().slot); }
    std::vector<u16> Order(u32 type) {
        std::vector<u16> slots;
        tMailboxId id;
        tComponentAddress address;
        // Walks the records by index until GetComponent returns non-zero, which it does past the
        // last record.
        for (u16 i = 0; server_->GetComponent(type, i, &id, &address) == 0; ++i) slots.push_back(id.slot);
        return slots;
    }
    std::unique_ptr<tComponentServer> server_;
};

TEST_F(Registry, NewcomerGoesBeforeEqualsAndBecomesPrimary) {
    tMailbox a, b, c, low, high, watcher;
    server_->SubscribePrimary(5, watcher.Id());
    EXPECT_TRUE(Drain(watcher).empty()); // no component yet: nothing sent

    server_->RegisterComponent(5, 128, a.Id());
    server_->RegisterComponent(5, 128, b.Id());
    server_->RegisterComponent(5, 100, low.Id());
    server_->RegisterComponent(5, 200, high.Id());
    server_->RegisterComponent(5, 128, c.Id());
    // Higher precedence comes first, and a newcomer goes before its equals. The list grows as a; b
    // a; b a low; high b a low; high c b a low.
    EXPECT_EQ(Order(5), (std::vector<u16>{high.Id().slot, c.Id().slot, b.Id().slot, a.Id().slot, low.Id().slot}));
    // Primary notices for a, b (newcomer among equals) and high; low and c did not
    // change the first record.
    EXPECT_EQ(Drain(watcher), (Notices{"1:5:" + S(a), "1:5:" + S(b), "1:5:" + S(high)}));

    tMailboxId first;
    tComponentAddress address;
    EXPECT_EQ(server_->FindComponent(5, &first, &address), 0);
    EXPECT_EQ(first, high.Id());
    u16 count = 0;
    server_->CountComponents(5, &count);
    EXPECT_EQ(count, 5);
}

TEST_F(Registry, SameMailboxTwiceKeepsOneRecordButNotifiesTwice) {
    tMailbox a, watcher;
    server_->Subscribe(3, watcher.Id());
    tComponentAddress address{0x12345678, 0x9ABC};
    server_->RegisterComponent(3, 128, a.Id(), address);
    // Same type, mailbox and address again: no second record is made, but the subscribers are
    // still told.
    server_->RegisterComponent(3, 128, a.Id(), address);
    EXPECT_EQ(Order(3), (std::vector<u16>{a.Id().slot}));
    EXPECT_EQ(Drain(watcher), (Notices{"0:3:" + S(a), "0:3:" + S(a)}));
    tMailboxId id;
    tComponentAddress got;
    server_->FindComponent(3, &id, &got);
    EXPECT_EQ(got, address);
}

TEST_F(Registry, LateSubscriberHearsOfEveryComponentInListOrder) {
    tMailbox a, b, c, watcher, other;
    server_->RegisterComponent(9, 128, a.Id());
    server_->RegisterComponent(9, 128, b.Id());
    server_->RegisterComponent(9, 128, c.Id());
    // Subscribing sends a notice for each record already there, from the head of the list. Each
    // newcomer went before its equals, so the order is c, b, a.
    server_->Subscribe(9, watcher.Id());
    EXPECT_EQ(Drain(watcher), (Notices{"0:9:" + S(c), "0:9:" + S(b), "0:9:" + S(a)}));
    server_->Subscribe(10, other.Id()); // another type: nothing
    EXPECT_TRUE(Drain(other).empty());
    server_->Unsubscribe(9, watcher.Id());
    tMailbox d;
    server_->RegisterComponent(9, 128, d.Id());
    EXPECT_TRUE(Drain(watcher).empty());
}

TEST_F(Registry, RemovingTheOnlyComponentSendsRemovalThenPrimaryNone) {
    tMailbox a, removal, primary;
    server_->RegisterComponent(12, 128, a.Id());
    server_->SubscribeRemoval(12, removal.Id());
    // Unlike SubscribeRemoval, this reports the present state at once: the current primary is sent
    // during the call.
    server_->SubscribePrimary(12, primary.Id());
    EXPECT_EQ(Drain(primary), (Notices{"1:12:" + S(a)}));
    server_->RemoveComponent(a.Id());
    // The removal notice still names the mailbox that has gone, while the primary notice carries
    // kNoMailbox because no record is left.
    EXPECT_EQ(Drain(removal), (Notices{"2:12:" + S(a)}));
    EXPECT_EQ(Drain(primary), (Notices{"1:12:none"}));
    // Starts at a wrong value so that the check proves CountComponents wrote the 0.
    u16 count = 9;
    server_->CountComponents(12, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(Registry, RemovalDropsTheMailboxsSubscriptionsAndEveryRecord) {
    tMailbox a, b, watcher;
    server_->RegisterComponent(4, 128, a.Id());
    server_->RegisterComponent(6, 128, a.Id());
    server_->RegisterComponent(6, 128, b.Id());
    server_->SubscribePrimary(6, watcher.Id());
    server_->Subscribe(7, a.Id());
    // Discards the notice that SubscribePrimary sent for b, which went before a as the newcomer.
    // What the next Drain finds can then only come from the removal.
    Drain(watcher);
    // Takes no type: a's records under 4 and 6 both go, and so does its subscription to 7.
    server_->RemoveComponent(a.Id());
    EXPECT_EQ(Order(4), std::vector<u16>{});
    EXPECT_EQ(Order(6), (std::vector<u16>{b.Id().slot}));
    EXPECT_TRUE(Drain(watcher).empty()); // b stayed first
    tMailbox c;
    server_->RegisterComponent(7, 128, c.Id());
    EXPECT_TRUE(Drain(a).empty()); // a's subscription went with it
}

TEST_F(Registry, TypesOutOfRangeAreRefused) {
    tMailbox a, watcher;
    EXPECT_EQ(server_->RegisterComponent(40, 128, a.Id()), 1);
    // Filled with other values first, to show that a failed lookup clears both results instead of
    // leaving them as they were.
    tMailboxId id{1, 2};
    tComponentAddress address{5, 6};
    EXPECT_EQ(server_->FindComponent(40, &id, &address), 1);
    EXPECT_EQ(id, kNoMailbox);
    EXPECT_EQ(address, tComponentAddress{});
    // Type 2 is in range but has no component. The caller gets the same 1 as for a type out of
    // range.
    EXPECT_EQ(server_->FindComponent(2, &id, &address), 1); // empty type
    EXPECT_EQ(server_->GetComponent(2, 0, &id, &address), 1);
    u16 count = 7;
    server_->CountComponents(40, &count);
    EXPECT_EQ(count, 0);
    // Gives the caller no sign of the refusal; the empty mailbox is all there is to see.
    server_->Subscribe(40, watcher.Id());
    EXPECT_TRUE(Drain(watcher).empty());
}

TEST_F(Registry, FullSubscriberListRefusesSilently) {
    std::vector<std::unique_ptr<tMailbox>> boxes;
    // One more than fits, so the last mailbox is the one refused. The boxes vector keeps them all
    // alive until the notices are read.
    for (int i = 0; i < kComponentSubscriberCapacity + 1; ++i) {
        boxes.push_back(std::make_unique<tMailbox>());
        server_->Subscribe(8, boxes.back()->Id());
    }
    tMailbox a;
    server_->RegisterComponent(8, 128, a.Id());
    EXPECT_EQ(Drain(*boxes.front()).size(), 1u);
    EXPECT_TRUE(Drain(*boxes.back()).empty());
}

TEST_F(Registry, ReannounceSendsNewComponentNoticesAgain) {
    tMailbox a, b, watcher;
    server_->RegisterComponent(2, 128, a.Id());
    server_->RegisterComponent(3, 128, b.Id());
    server_->Subscribe(3, watcher.Id());
    // Removes the notice that came with Subscribe, so the one below is from ReannounceAll alone.
    Drain(watcher);
    server_->ReannounceAll();
    // Only b's notice arrives, because nobody subscribed to type 2. Announcing again leaves the
    // records as they are.
    EXPECT_EQ(Drain(watcher), (Notices{"0:3:" + S(b)}));
    EXPECT_EQ(Order(2), (std::vector<u16>{a.Id().slot}));
}

TEST_F(Registry, PackagesFindTheirPrimaryThroughTheRegistry) {
    InstallComponentRegistry(); // the fixture's kernel reset cleared tPackage's lookup
    // tPackage looks in the global ComponentServer(), not in server_, so this test works on the
    // global one and clears it before and after.
    ComponentServer().ResetForTests();
    tMailbox first, second;
    ComponentServer().RegisterComponent(18, kDefaultComponentPrecedence, first.Id());
    ComponentServer().RegisterComponent(18, kDefaultComponentPrecedence, second.Id());
    {
        // Both components are registered before the package is constructed, so it is available
        // straight away.
        tPackage sonar(18);
        EXPECT_TRUE(sonar.IsAvailable());
        EXPECT_EQ(sonar.packageMailbox, second.Id()); // the newcomer is the primary
        tPackage missing(19);
        EXPECT_FALSE(missing.IsAvailable());
    }
    ComponentServer().ResetForTests();
}

TEST_F(Registry, ComponentServerTaskRegistersItselfAndDropsItsMail) {
    ComponentServer().ResetForTests();
    Start(new tTask(255, ComponentServerTask, nullptr, 800, "ComponentServer"));
    tMailboxId server;
    // The task has registered its own mailbox under the server's package id, which is how the test
    // learns where to post.
    ASSERT_TRUE(ComponentServer().PeekPrimary(kComponentServerPackageId, &server));
    // Measured after the task has started, so that the task's own allocations are part of the
    // baseline.
    const u32 heapBefore = HeapBytesInUse();
    // The local reference m ends with the lambda. After that only the mailbox, and then the
    // receiving task, keeps the message alive.
    AsInterrupt([&] {
        tMessageRef<> m;
        NewMessage(m, kComponentServerPackageId, u16(3));
        EXPECT_EQ(tMailboxRegistry::Post(server, m, kPostTimeoutMs), 0);
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(tMailboxRegistry::GetMessageCount(server), 0);
    EXPECT_EQ(HeapBytesInUse(), heapBefore); // received and released unhandled
    ComponentServer().ResetForTests();
}

} // namespace
