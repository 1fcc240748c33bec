// The sonar source's start-up: the settings applied, its records taken and its
// subscriptions made; and its place among the EventGenerator's hooks.
#include "sonar/source/sonar_source.h"

#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/apply_sonar_settings.h"

// The settings are applied first, because SetUp then reads the records back. A failed subscription
// does not keep the primary views from being created.
void tSonarSource::StartUp(tMailboxId mailbox) {
    ApplySonarSettings();
    SetUp(mailbox);
    CreatePrimaryViews(mailbox);
}

// The records are fetched into locals first, so lock_ is held just for the two assignments and not
// during the interface calls. The result reports the subscriptions alone.
bool tSonarSource::SetUp(tMailboxId mailbox) {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord5 receiver;
    tInterfaceSonar::GetRecord5(preset, &receiver);
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    tSonarInstallation installation;
    tPackageEventGenerator::GetSonarInstallation(&installation);
    {
        tMutexGuard guard(lock_);
        channelB_ = receiver.b;
        channelC_ = receiver.c;
    }
    SetAlarmSettings(alarms);
    SetInstallation(installation);
    // Subscribing comes before the sensitivities are copied, so a change made after the copy finds
    // the subscription already in place.
    const bool subscribed = SubscribeSonarSource(mailbox);
    tSonarSensitivities current;
    {
        tSonarServer& server = SonarServer();
        // The server's mutex covers the copy, so the values belong together; it is released before
        // StoreSensitivities runs.
        tMutexGuard hold(server.Mutex());
        // The server's array is flat with three entries a channel: channel 1, variant 0 is entry
        // 3. More than three variants would run channel 0 into channel 1's entries.
        for (u32 c = 0; c < 2; ++c)
            for (u32 k = 0; k < kSonarSourceVariants; ++k) current.values[c][k] = server.limits.sensitivity[c * 3 + k];
    }
    StoreSensitivities(current);
    return subscribed;
}

// Each call stands left of the &&, so one failure does not skip the later subscriptions; the
// result is true only when all five succeed.
bool SubscribeSonarSource(tMailboxId mailbox) {
    tInterfaceSonar sonar;
    bool ok = sonar.AddDepthClient(kSonarSourceNoticeCode, mailbox);
    ok = sonar.AddTemperatureClient(kSonarSourceNoticeCode, mailbox) && ok;
    ok = sonar.AddWaterSpeedClient(kSonarSourceNoticeCode, mailbox) && ok;
    ok = sonar.AddRangeCellClient(kSonarSourceNoticeCode, mailbox, kSonarSourceColumnSamples, 0) && ok;
    ok = sonar.AddSensitivityClient(kSonarSourceNoticeCode, mailbox) && ok;
    return ok;
}

// The source is built and reset before the hooks are set, since each hook reaches it through
// SonarSource().
void InstallSonarSource() {
    BuildSonarSource();
    SonarSource().Reset();
    // Starts from the present hooks, so that setting them again keeps the ones not assigned here.
    tEventGeneratorHooks hooks = EventGeneratorHooks();
    // The mailbox is looked up when the hook runs, not at installation.
    hooks.sonarSourceStartUp = [] { SonarSource().StartUp(EventGenerator().Mailbox()); };
    hooks.sonarSourceNotice = [](const tMessage& notice) { SonarSource().OnNotice(notice); };
    hooks.sonarSourceAlarmSettings = [](const tAlarmSettings& record) { SonarSource().SetAlarmSettings(record); };
    hooks.sonarSourceInstallation = [](const tSonarInstallation& record) { SonarSource().SetInstallation(record); };
    SetEventGeneratorHooks(hooks);
}
