// The ping parameter set the test and debug windows apply: each of the windows' eleven
// values lands where the server keeps it, and GetChannelInfo reports the set applied
// last rather than the row the tick chose.
#include "tests/sonar/package/sonar_package_fixture.h"

#include "sonar/gain/sensitivity_gain.h"

namespace ping_parameter_set_test {

using sonartest::SonarServerTest;

namespace {

struct tPlace {
    const char* value;
    u32 given;
    // Where the server keeps it, and what GetChannelInfo reports for it (-1: not reported).
    u32 (*kept)(const tSonarServer&);
    i64 (*reported)(const tSonarChannelInfo&);
};

} // namespace

using PingParameterSetTest = SonarServerTest;

TEST_F(PingParameterSetTest, EachWindowValueLandsInItsPlace) {
    // Distinct values, so that a swap of two places shows.
    const tPlace places[] = {
        {"test flag", 1, [](const tSonarServer& s) { return u32(s.pingParameters.mode); },
         [](const tSonarChannelInfo&) { return i64(-1); }},
        {"channel", 1, [](const tSonarServer& s) { return s.channelIndex; },
         [](const tSonarChannelInfo& i) { return i64(i.channel); }},
        {"frequency", 3, [](const tSonarServer& s) { return s.frequencyIndex; },
         [](const tSonarChannelInfo& i) { return i64(i.frequency); }},
        {"burst length", 201, [](const tSonarServer& s) { return s.pingParameters.ping[0]; },
         [](const tSonarChannelInfo& i) { return i64(i.ping[0]); }},
        {"fifth value", 102, [](const tSonarServer& s) { return s.pingParameters.ping[1]; },
         [](const tSonarChannelInfo& i) { return i64(i.ping[1]); }},
        {"DC-DC voltage", 13, [](const tSonarServer& s) { return s.pingParameters.ping[2]; },
         [](const tSonarChannelInfo& i) { return i64(i.ping[2]); }},
        {"IntraCorr, not cut to 99", 200, [](const tSonarServer& s) { return s.pingParameters.channelLimit; },
         [](const tSonarChannelInfo& i) { return i64(i.channelLimit); }},
        {"InterCorr", 7, [](const tSonarServer& s) { return u32(s.processing.channel[1].historyLevel); },
         [](const tSonarChannelInfo& i) { return i64(i.historyLevel); }},
        {"ninth value", 72, [](const tSonarServer& s) { return u32(s.views.settings.secondHistoryWord); },
         [](const tSonarChannelInfo&) { return i64(-1); }},
        {"duty", 60, [](const tSonarServer& s) { return u32(s.limits.sensitivity[3]); },
         [](const tSonarChannelInfo&) { return i64(-1); }},
    };
    const tSonarPingParameters set = WindowPingParameters(1, 1, 3, 201, 102, 13, 200, 7, 72, 60);
    tInterfaceSonar().SetPingParameters(set);
    tSonarChannelInfo info;
    info.channel = 99;
    EXPECT_EQ(tInterfaceSonar().GetChannelInfo(&info), 0u);
    for (const tPlace& p : places) {
        EXPECT_EQ(p.kept(server), p.given) << p.value;
        const i64 reported = p.reported(info);
        if (reported >= 0) {
            EXPECT_EQ(reported, i64(p.given)) << p.value;
        }
    }
    EXPECT_EQ(server.views.settings.channelLimit, 99u) << "the views take IntraCorr cut to 99";
    EXPECT_EQ(server.processing.channel[1].gain, SensitivityToGain(60, 3));
    EXPECT_EQ(info.running, server.running);
}

TEST_F(PingParameterSetTest, TheReportIsTheSetAppliedLastNotTheTicksRow) {
    tInterfaceSonar().SetPingParameters(WindowPingParameters(1, 0, 2, 25, 100, 12, 15, 0, 20, -1000));
    // The tick chooses new rows, and record 5 a new primary frequency, after the set.
    server.pingRow[0].first = 2500;
    server.pingRow[0].interval = 70;
    server.pingRow[0].third = 1250;
    server.pingRow[0].tableValue = 3;
    tSonarRecord5 r5 = server.record5;
    r5.b = 4;
    server.ApplyFrequencySettings(r5);
    EXPECT_EQ(server.frequencyIndex, 4u) << "the gain follows record 5";

    tSonarChannelInfo info;
    tInterfaceSonar().GetChannelInfo(&info);
    EXPECT_EQ(info.channel, 0u);
    EXPECT_EQ(info.frequency, 2u);
    EXPECT_EQ(info.ping[0], 25u);
    EXPECT_EQ(info.ping[1], 100u);
    EXPECT_EQ(info.ping[2], 12u);
    EXPECT_EQ(info.channelLimit, 15u);
    EXPECT_EQ(info.historyLevel, 0u);
}

} // namespace ping_parameter_set_test
