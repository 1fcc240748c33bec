// The depth, temperature and speed updates: what the server keeps and what subscribers
// are told.
#include "sonar_messages_fixture.h"

#include "sonar/messages/sonar_updates.h"

#include <limits>

namespace sonar_readings_test {

using namespace sonartest;

namespace {

// Checks how depth, temperature and speed readings are judged, kept and passed on. The direct
// tests call the Apply methods, which merge a new reading into the kept state and return the
// result. The handler tests send update messages through the same state and then look at the
// notices in a subscriber's mailbox. Throughout, a refused reading keeps the last good value and
// only clears its valid byte, so state must be seeded before a refusal can show anything.
constexpr u32 kB = 1; // record 5's b
constexpr u32 kC = 2;

} // namespace

// The update's tag is compared with the last argument: a match sets the main depth, and any other
// tag sets the alternate. Both the returned depths and the stored ones must agree with the case.
TEST_F(SonarMessages, DepthUpdateSetsTheSlotItsTagNames) {
    struct tCase {
        const char* name;
        bool simulation;
        f32 depth;
        u8 valid;
        u32 tag;
        tSonarDepths want; // starting from {20, 1}, {40, 1}
    };
    // A depth below 0.001 is refused. With simulation on, the slot named by the tag is settled
    // first and then copied to both: 0.0 with tag kC keeps the alternate's 40.0, marks it invalid,
    // and so ends as 40.0 and 0 in both slots.
    const tCase cases[] = {
        {"b sets the depth", false, 12.0f, 1, kB, {{12.0f, 1}, {40.0f, 1}}},
        {"another tag the alternate", false, 12.0f, 1, kC, {{20.0f, 1}, {12.0f, 1}}},
        {"simulation sets both", true, 12.0f, 1, kC, {{12.0f, 1}, {12.0f, 1}}},
        {"0.0 keeps the depth", false, 0.0f, 1, kB, {{20.0f, 0}, {40.0f, 1}}},
        {"below 0.001 keeps the alternate", false, 0.0009f, 1, kC, {{20.0f, 1}, {40.0f, 0}}},
        {"negative", false, -5.0f, 1, kB, {{20.0f, 0}, {40.0f, 1}}},
        {"0.001 is valid", false, 0.001f, 1, kB, {{0.001f, 1}, {40.0f, 1}}},
        {"simulation keeps the named slot's last value", true, 0.0f, 1, kC, {{40.0f, 0}, {40.0f, 0}}},
        {"an invalid byte passes through", false, 5.0f, 0, kB, {{5.0f, 0}, {40.0f, 1}}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        tSonarReadings readings;
        // These two calls give the starting values of 20.0 and 40.0, both valid; fresh readings
        // for each case stop one result leaking into the next.
        readings.ApplyDepth(20.0f, 1, kB, false, kB);
        readings.ApplyDepth(40.0f, 1, kC, false, kB);
        EXPECT_EQ(readings.ApplyDepth(c.depth, c.valid, c.tag, c.simulation, kB), c.want);
        EXPECT_EQ(readings.Depths(), c.want);
    }
}

TEST_F(SonarMessages, UpdatesReachTheirSubscribers) {
    tMailbox& box = NewBox();
    lists_->AddDepthClient(1, box.Id());
    lists_->AddTemperatureClient(2, box.Id());
    lists_->AddWaterSpeedClient(3, box.Id());
    tSonarReadings readings;

    // The update claims to be valid, but 0.0 is below the limit, so the notice must say invalid.
    // Nothing was applied before, so the depth kept is the initial 0.0.
    HandleDepthUpdate(tMsgSNDepthUpdate(0.0f, 1, kB), {false, kB, kC}, readings, *lists_);
    // The middle reading is finite but marked invalid; its 11.0 is still stored and sent, with the
    // valid byte left at 0.
    tSonarTemperatures t{{{10.0f, 1}, {11.0f, 0}, {12.0f, 1}}};
    HandleTemperatureUpdate(tMsgSNTemperatureUpdate(t), readings, *lists_);
    HandleSpeedUpdate(tMsgSNSpeedUpdate({3.5f, 1}), readings, *lists_);

    EXPECT_EQ(readings.Temperatures(), t);
    EXPECT_EQ(readings.Speed(), (tSonarReading{3.5f, 1}));
    std::vector<tMessageRef<>> got = Drain(box);
    ASSERT_EQ(got.size(), 3u);
    const auto& depth = As<tMsgSNNewDepth>(got[0], kMsgSNNewDepth);
    EXPECT_EQ(depth.depth, 0.0f) << "the shown depth stays";
    EXPECT_EQ(depth.valid, 0);
    EXPECT_EQ(depth.channelB, kB);
    EXPECT_EQ(depth.channelC, kC);
    EXPECT_EQ(As<tMsgSNNewTemperature>(got[1], kMsgSNNewTemperature).temperatures, t);
    EXPECT_EQ(As<tMsgSNNewWaterSpeed>(got[2], kMsgSNNewWaterSpeed).speed, 3.5f);
}

TEST_F(SonarMessages, NonFiniteReadingsAreNeverValid) {
    // A lower limit alone would not do here: positive infinity lies above it, and every ordered
    // comparison with NaN is false.
    const f32 kNonFinite[] = {std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity(),
                              -std::numeric_limits<f32>::infinity()};
    for (f32 bad : kNonFinite) {
        SCOPED_TRACE(bad);
        for (bool simulation : {false, true}) {
            tSonarReadings readings;
            readings.ApplyDepth(20.0f, 1, kB, false, kB);
            tSonarDepths got = readings.ApplyDepth(bad, 1, kB, simulation, kB);
            EXPECT_EQ(got.depth, (tSonarReading{20.0f, 0})) << "simulation " << simulation;
        }

        tSonarReadings readings;
        readings.ApplyTemperatures({{{10.0f, 1}, {11.0f, 1}, {12.0f, 1}}});
        readings.ApplySpeed({3.0f, 1});
        // Each temperature is judged by itself: the middle one moves to 11.5 while its neighbours
        // keep 10.0 and 12.0 as invalid.
        EXPECT_EQ(readings.ApplyTemperatures({{{bad, 1}, {11.5f, 1}, {bad, 0}}}),
                  (tSonarTemperatures{{{10.0f, 0}, {11.5f, 1}, {12.0f, 0}}}));
        EXPECT_EQ(readings.ApplySpeed({bad, 1}), (tSonarReading{3.0f, 0}));
    }
}

TEST_F(SonarMessages, DepthUpdatesPostedToTheSonarTaskReachASubscriberTask) {
    checkHeap_ = false;
    tMailbox& sonarBox = NewBox();
    tMailbox& clientBox = NewBox();
    lists_->AddDepthClient(5, clientBox.Id());
    tSonarReadings readings;
    tTask* sonar = Spawn(190, "Sonar", [&] {
        // Two passes match the two updates the client posts, after which the task ends. A failed
        // receive or another message would use up a pass.
        for (int served = 0; served < 2; ++served) {
            tMessageRef<> m;
            if (sonarBox.Receive(kWaitForever, m) != 0 || m->messageId != kMsgSNDepthUpdate) continue;
            HandleDepthUpdate(*static_cast<tMsgSNDepthUpdate*>(m.Get()), {false, kB, kC}, readings, *lists_);
        }
    });
    tTask* client = Spawn(100, "Client", [&] {
        // The order matters: 14.0 must be stored first so that the refused 0.0 has a depth to
        // keep, which gives the second notice 14.0 with valid 0.
        for (f32 depth : {14.0f, 0.0f}) {
            tMessageRef<tMsgSNDepthUpdate> update;
            if (NewMessage(update, depth, u8(1), kB)) tMailboxRegistry::Post(sonarBox.Id(), update, 12000);
        }
        for (int i = 0; i < 2; ++i) {
            tMessageRef<> m;
            // The wait is limited, so a lost notice shows up as a wrong log instead of leaving the
            // client waiting forever.
            if (clientBox.Receive(1000, m) != 0) {
                Log("no notice");
                continue;
            }
            const auto* n = static_cast<const tMsgSNNewDepth*>(m.Get());
            Log("code %u depth %.1f valid %u", n->code, double(n->depth), n->valid);
        }
    });
    Start(sonar);
    AsInterrupt([&] { MakeTaskReady(client); });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"code 5 depth 14.0 valid 1", "code 5 depth 14.0 valid 0"}));
}

} // namespace sonar_readings_test
