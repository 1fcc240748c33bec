// The Sonar task: serves its mailbox for ever and dispatches each message of package 18
// by id through two handler tables (ids 0..70 and 10000..10018).
#include "sonar/package/sonar_package.h"

#include "host/identity/model.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/trace.h"
#include "sonar/server/sonar_server.h"
#include "sonar/server/sonar_simulation.h"

namespace {

using tHandler = void (*)(const tMessage& m);

// A handler and the size of the message class its id names: a message of another size
// (one made as some other class with that id) is not read as that class.
struct tHandlerEntry {
    tHandler handler = nullptr;
    u16 objectBytes = 0;
};

template <class T>
constexpr tHandlerEntry Entry(tHandler handler) {
    return {handler, u16(sizeof(T))};
}

constexpr u16 kFirstTableIds = 71;
constexpr u16 kSecondTableBase = 10000;
constexpr u16 kSecondTableIds = 19;

// What the Sonar task needs of the fields the tick changes, read under the kernel lock.
struct tChannelNow {
    u32 channel = 0;
    u32 alternateIndex = 0;
};

tChannelNow ChannelNow(tSonarServer& s) {
    tKernelLockGuard tickWrites;
    return {s.channelIndex < 2 ? s.channelIndex : 0, s.alternateIndex};
}

void SetColumnReady(tSonarServer& s, u8 ready) {
    tKernelLockGuard tickSees;
    s.columnReady = ready;
}

void OnScrollChart(const tMessage&) {
    tSonarServer& s = SonarServer();
    {
        tMutexGuard hold(s.Mutex());
        ++s.scrolledColumns;
    }
    s.ProcessColumn();
}

void OnSimulateColumn(const tMessage&) {
    tSonarServer& s = SonarServer();
    tReplayNext next;
    {
        tMutexGuard hold(s.Mutex());
        SetColumnReady(s, 0);
        const tChannelNow now = ChannelNow(s);
        tReplayColumnContext ctx;
        ctx.sonarMailbox = s.Mailbox();
        ctx.channel = now.channel;
        ctx.alternateIndex = now.alternateIndex;
        ctx.channelEnabled = HasProductFeature(i32(now.alternateIndex));
        ctx.display = {s.record7.rangeStart, s.record7.rangeEnd};
        ctx.displayColumn = s.displayColumn[now.channel];
        ctx.rawColumn = s.rawColumn[now.channel];
        ctx.midwaterBand = GetProductSonarVariant() != 1;
        next = s.replay.Next(ctx);
        // Only the scroll-chart handler sets column-ready again: without its message the
        // tick would never ask for a column again.
        if (!next.posted) SetColumnReady(s, 1);
    }
    if (next.stop) StopSimulation(s);
}

// The replay's readings while the sonar is stopped: the stopped sonar measures nothing,
// so they are dropped (the stop itself published the readings as not valid).
bool SonarStopped(const tSonarServer& s) { return s.record7.sonarOn == 0; }

void OnSpeedUpdate(const tMessage& m) {
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());
    if (SonarStopped(s)) return;
    const auto& update = static_cast<const tMsgSNSpeedUpdate&>(m);
    s.PublishWaterSpeed({update.speed, update.valid});
}

void OnTemperatureUpdate(const tMessage& m) {
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());
    if (SonarStopped(s)) return;
    s.PublishTemperature(static_cast<const tMsgSNTemperatureUpdate&>(m).temperatures);
}

void OnDepthUpdate(const tMessage& m) {
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());
    if (SonarStopped(s)) return;
    const auto& update = static_cast<const tMsgSNDepthUpdate&>(m);
    // Only the replay posts depth updates: the newest is the simulator's bottom.
    s.NoteSimulatedDepth(update.depth, update.valid);
    s.PublishDepth(update.depth, update.valid, update.channelTag);
}

void OnServerOptions(const tMessage&) {}

void OnStandby(const tMessage& m) {
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());
    tKernelLockGuard tickSees;
    s.running = static_cast<const tMsgSNSetStandbyMode&>(m).standby ? 0 : 1;
}

constexpr auto kFirstTable = [] {
    struct {
        tHandlerEntry at[kFirstTableIds] = {};
    } table;
    table.at[kMsgSNScrollChart] = Entry<tMsgSNScrollChart>(&OnScrollChart);
    table.at[kMsgSNSimulateColumn] = Entry<tMsgSNSimulateColumn>(&OnSimulateColumn);
    table.at[kMsgSNSpeedUpdate] = Entry<tMsgSNSpeedUpdate>(&OnSpeedUpdate);
    table.at[kMsgSNTemperatureUpdate] = Entry<tMsgSNTemperatureUpdate>(&OnTemperatureUpdate);
    table.at[kMsgSNDepthUpdate] = Entry<tMsgSNDepthUpdate>(&OnDepthUpdate);
    table.at[kMsgSNSetSonarServerOptions] = Entry<tMsgSNSetSonarServerOptions>(&OnServerOptions);
    table.at[kMsgSNSetStandbyMode] = Entry<tMsgSNSetStandbyMode>(&OnStandby);
    return table;
}();

// No id of the second range has a handler.
constexpr tHandlerEntry kSecondTable[kSecondTableIds] = {};

tHandlerEntry HandlerOf(u16 id) {
    if (id < kFirstTableIds) return kFirstTable.at[id];
    if (id >= kSecondTableBase && id < kSecondTableBase + kSecondTableIds) return kSecondTable[id - kSecondTableBase];
    return {};
}

} // namespace

tPackageSonar::tPackageSonar() = default;

bool DispatchSonarMessage(const tMessage& message) {
    if (message.packageId != kSonarPackageId) return false;
    const tHandlerEntry entry = HandlerOf(message.messageId);
    if (!entry.handler) return false;
    if (message.ObjectBytes() != entry.objectBytes) {
        DbgPrintf("Sonar: message %u of another class released", unsigned(message.messageId));
        return false;
    }
    entry.handler(message);
    return true;
}

void SonarTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("Sonar: no memory for its mailbox");
        ServePackageMailbox(kNoPackageId, nullptr);
    }
    tSonarServer& server = SonarServer();
    server.SetMailbox(mailbox->Id());
    server.Initialise();
    // The ComponentServer's queue size (128) is not kept: every mailbox holds up to the
    // post office's capacity.
    RegisterPackageMailbox(kSonarPackageId, mailbox->Id());
    SetSonarTick50msHook(&SonarTick50ms);
    TaskLoopHook(-1);
    while (true) {
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0 || !message) continue;
        // The Sonar package serves no request: a client waiting for an answer gets the
        // error at once instead of waiting out its time-out.
        if (AnswerRequestWithError(message)) continue;
        DispatchSonarMessage(*message);
    }
}
