// The EventGenerator task's dispatch: package 22 ids 0-60 and 10000, and other
// families, each released after its handler.
#include "tests/services/event_generator_fixture.h"

#include "kernel/ref.h"

#include <set>
#include <string>
#include <vector>

namespace {

// A message of package 22 with the id, of the class its handler reads.
tMessage* MessageFor(u16 id, tMailboxId requester) {
    // The values are picked to match the state the test prepares, so that each handler has a
    // visible effect. The caller owns the new message and must put it in a reference.
    switch (id) {
    case kMsgEGDelayedCallback: return new tMsgEGDelayedCallback(5);
    case kMsgEGRequestPulseUpdate: return new tMsgEGRequestPulseUpdate(40, requester);
    // 20 is the interval of the pulse the test requested for the same mailbox; another value would
    // match nothing and leave the timer count unchanged.
    case kMsgEGCancelPulseUpdate: return new tMsgEGCancelPulseUpdate(20, requester);
    case kMsgEGRequestDelayedCallback: return new tMsgEGRequestDelayedCallback(40, 9, requester);
    case kMsgEGCancelDelayedCallback: return new tMsgEGCancelDelayedCallback(3, requester);
    case kMsgEGRedrawEvent: return new tMsgEGRedrawEvent(8);
    case kMsgEGSetDemoMode: return new tMsgEGSetDemoMode(2);
    // Ids without a payload, handled or not, get a plain message; id 2 is a handled one.
    default: return new tMessage(kEventGeneratorPackageId, id);
    }
}

} // namespace

// Each id starts from the same state of two timers and one listener. The handler is then
// recognised by what changed: the timer count, the interval count or the log.
TEST_F(EventGeneratorFixture, DispatcherHandlesItsIdsAndReleasesEveryMessage) {
    StartBare();
    TestListener w(this, "w", {8});
    const tMailboxId r{9, 9};
    // The return value of the dispatcher is checked against this set, so a newly handled id must
    // be added here and given a case in the switch below.
    const std::set<u16> handled = {0, 2, 5, 6, 7, 8, 48, 50};
    std::vector<u16> ids;
    for (u16 id = 0; id <= 60; ++id) ids.push_back(id);
    ids.push_back(10000);
    for (u16 id : ids) {
        SCOPED_TRACE(id);
        const size_t lines = Logged().size();
        OnTask([&] {
            // Timers and the interval count left by the previous id would falsify the counts
            // below, so they are cleared first.
            EventGenerator().Reset();
            EventGenerator().AddListener(&w);
            EventGenerator().RequestPulseUpdate(20, r);
            // At 1000 ms this call-back is far from due, so a single interval, as id 2 causes,
            // does not deliver it.
            EventGenerator().RequestDelayedCallback(1000, 3, r);
            tMessageRef<> m;
            m.Assign(MessageFor(id, r));
            // The raw pointer stays valid because m still holds its reference. A count above 1
            // after the dispatch would mean a handler kept the message.
            tMessage* raw = m.Get();
            EXPECT_EQ(DispatchEventGeneratorMessage(m), handled.count(id) == 1);
            {
                tKernelLockGuard lock;
                EXPECT_EQ(ReferenceCount(raw), 1) << "only the test's reference is left";
            }
            EventGenerator().RemoveListener(&w);
        });
        const i16 timers = Read([] { return EventGenerator().TimerCount(); });
        const std::vector<std::string> all = Logged();
        const std::vector<std::string> added(all.begin() + long(lines), all.end());
        switch (id) {
        case 0: EXPECT_EQ(added, std::vector<std::string>{"demo step 5"}); break;
        case 2: EXPECT_EQ(Read([] { return EventGenerator().IntervalCount(); }), 1u); break;
        // A request adds a timer to the prepared two, 2 + 1 = 3, and a cancel below takes away the
        // matching one, 2 - 1 = 1.
        case 5: case 7: EXPECT_EQ(timers, 3); break;
        case 6: case 8: EXPECT_EQ(timers, 1); break;
        case 48: EXPECT_EQ(added, (std::vector<std::string>{"w event 8 at 0", "redraw 0"})); break;
        case 50: EXPECT_EQ(added, std::vector<std::string>{"demo mode 2"}); break;
        default:
            // An id that is not handled must leave no trace: no log line, both timers still there
            // and no interval counted.
            EXPECT_TRUE(added.empty());
            EXPECT_EQ(timers, 2);
            EXPECT_EQ(Read([] { return EventGenerator().IntervalCount(); }), 0u);
        }
    }
}

TEST_F(EventGeneratorFixture, SonarAndFlashNoticesGoToTheSources) {
    StartBare();
    // Starting from the current hooks keeps those this test does not replace.
    tEventGeneratorHooks hooks = EventGeneratorHooks();
    // The hooks capture nothing and reach the fixture through Self(). This one logs package and
    // id, which proves that the message itself was passed on.
    hooks.sonarSourceNotice = [](const tMessage& m) { Self()->Note("source " + std::to_string(m.packageId) + "/" + std::to_string(m.messageId)); };
    hooks.logRecorderNotice = [](const tMessage&) { Self()->Note("recorder"); };
    hooks.deviceListNotice = [](const tMessage&) { Self()->Note("devices"); };
    SetEventGeneratorHooks(hooks);
    struct Case {
        u32 package;
        u16 id;
        bool handed;
    };
    // Being of package 18 or 7 is not enough: 18/4 and 7/0 are turned down, so the choice is made
    // by id within the package.
    const Case cases[] = {{18, 0, true},  {18, 3, true},  {18, 30, true},  {18, 53, true}, {18, 4, false},
                          {7, 14, true},  {7, 20, true},  {7, 23, true},   {7, 30, true},  {7, 0, false},
                          {1, 0, false},  {10, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.package) + "/" + std::to_string(c.id));
        const size_t lines = Logged().size();
        OnTask([&] {
            tMessageRef<> m;
            // A plain message will do, since the hooks here read at most the two ids. The
            // reference releases it when the lambda ends.
            m.Assign(new tMessage(c.package, c.id));
            EXPECT_EQ(DispatchEventGeneratorMessage(m), c.handed);
        });
        const std::vector<std::string> all = Logged();
        const std::vector<std::string> added(all.begin() + long(lines), all.end());
        if (c.handed) {
            // All three hooks get the same notice, once each and in this order: source, recorder,
            // devices.
            EXPECT_EQ(added, (std::vector<std::string>{"source " + std::to_string(c.package) + "/" + std::to_string(c.id),
                                                       "recorder", "devices"}));
        } else {
            EXPECT_TRUE(added.empty());
        }
    }
}
