// tInterfaceSonar's operations on the sonar server: subscriptions, readings, server
// values, channels and replay. Each holds the server mutex for its whole run; what the
// tick reads is also changed under the kernel lock.
#include "sonar/records/interface_sonar.h"

#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "sonar/server/sonar_server.h"
#include "sonar/tick/channel_alternate.h"
#include "windows/page_chooser/focused_pane_type.h"
#include "windows/window_factory/window_factory_settings.h"

namespace {

// The server's mutex for a scope; a refused lock (misuse outside a task) is not given back.
class tServerHold {
public:
    // The mutex is taken here and given back when the scope ends, so a return expression in the
    // methods below is still evaluated under it.
    tServerHold() : server_(SonarServer()), held_(server_.Mutex().Lock()) {}
    ~tServerHold() {
        if (held_) server_.Mutex().Unlock();
    }
    // A copy would unlock the mutex a second time when destroyed.
    tServerHold(const tServerHold&) = delete;
    tServerHold& operator=(const tServerHold&) = delete;
    tSonarServer* operator->() { return &server_; }
    tSonarServer& operator*() { return server_; }

private:
    // Has to stay declared before held_, whose initialiser locks through this reference.
    tSonarServer& server_;
    bool held_;
};

// The single flasher's window type among a page's panes (group 0).
constexpr u32 kFlasherPaneType = 1005;

} // namespace

// --- Chart views ------------------------------------------------------------------

void tInterfaceSonar::GetChartViewByte(const tHandle& chart, u8* out) {
    tServerHold server;
    tSonarChart* found = server->ResolveChart(chart);
    // A handle that resolves to no chart gives 0, so the caller cannot tell it from a chart whose
    // flag is 0.
    if (out) *out = found ? found->ScaledFlag() : 0;
}

i32 tInterfaceSonar::QueryChartView(const tHandle& chart, i32 k, tChartColumnValue* out) {
    tServerHold server;
    // The query fills a local, which lets a caller pass a null out and still get the index. An
    // unresolved handle gives -1.
    tChartColumnValue value;
    tSonarChart* found = server->ResolveChart(chart);
    const i32 index = found ? found->QueryColumn(k, value) : -1;
    if (out) *out = value;
    return index;
}

i32 tInterfaceSonar::ReadChartTemperatures(const tHandle& chart, f32* out, i32 count) {
    tServerHold server;
    const tSonarChart* found = server->ResolveChart(chart);
    // Without a chart the result is 0 and out is left untouched.
    return found ? found->ReadTemperatures(out, count) : 0;
}

// Works without the server mutex, since it asks only for the focused pane and the window settings.
// The result is kPaneKindUnknown when no pane type is available, 0 for a pane other than the
// flasher, 2 for the flasher with iceFishing equal to 1, and 1 for the flasher otherwise.
void tInterfaceSonar::GetPaneKind(u32* out) {
    if (!out) return;
    u32 type = 0, group = 0;
    if (!FocusedPaneType(&type, &group)) {
        *out = kPaneKindUnknown;
        return;
    }
    if (group != 0 || type != kFlasherPaneType) {
        *out = 0;
        return;
    }
    *out = WindowFactorySettings().iceFishing == 1 ? 2 : 1;
}

// --- Subscriptions --------------------------------------------------------------------

bool tInterfaceSonar::AddChartClient(u16 code, tMailboxId mailbox, const tHandle& view, u32 first, u32 second) {
    tServerHold server;
    tSonarChart* chart = server->ResolveChart(view);
    if (!chart) return false;
    // Taken after the mutex, as in every method here that needs both, and released before it. The
    // chart is resolved first, so an unknown view returns false without entering the kernel lock.
    tKernelLockGuard tickSees;
    return server->lists.AddChartClient(code, mailbox, {chart, first, second});
}

// Generates an Add and a Remove method for a list whose clients carry no extra data. Name is
// pasted into the method names, while Notice tells Remove which subscription to drop, so the two
// arguments have to belong to the same list.
#define FF_SONAR_PLAIN_CLIENT(Name, Notice)                                      \
    bool tInterfaceSonar::Add##Name##Client(u16 code, tMailboxId mailbox) {      \
        tServerHold server;                                                      \
        tKernelLockGuard tickSees;                                               \
        return server->lists.Add##Name##Client(code, mailbox);                   \
    }                                                                            \
    bool tInterfaceSonar::Remove##Name##Client(u16 code, tMailboxId mailbox) {   \
        tServerHold server;                                                      \
        tKernelLockGuard tickSees;                                               \
        return server->lists.Remove(tSonarNotice::Notice, code, mailbox);        \
    }

// This line yields AddDepthClient and RemoveDepthClient, the latter removing under
// tSonarNotice::NewDepth.
FF_SONAR_PLAIN_CLIENT(Depth, NewDepth)
FF_SONAR_PLAIN_CLIENT(Temperature, NewTemperature)
FF_SONAR_PLAIN_CLIENT(WaterSpeed, NewWaterSpeed)
FF_SONAR_PLAIN_CLIENT(Sensitivity, NewSensitivity)
#undef FF_SONAR_PLAIN_CLIENT

bool tInterfaceSonar::RemoveChartClient(u16 code, tMailboxId mailbox) {
    tServerHold server;
    tKernelLockGuard tickSees;
    // Code and mailbox identify the client; the view given when it was added is not needed.
    return server->lists.Remove(tSonarNotice::ChartUpdate, code, mailbox);
}

bool tInterfaceSonar::AddRangeCellClient(u16 code, tMailboxId mailbox, u32 sampleCountWord, u32 secondWord) {
    tServerHold server;
    tKernelLockGuard tickSees;
    return server->lists.AddRangeCellClient(code, mailbox, sampleCountWord, secondWord);
}

bool tInterfaceSonar::RemoveRangeCellClient(u16 code, tMailboxId mailbox) {
    tServerHold server;
    tKernelLockGuard tickSees;
    return server->lists.Remove(tSonarNotice::RangeCell, code, mailbox);
}

// --- Readings -------------------------------------------------------------------------

u32 tInterfaceSonar::GetDepth(f32* depth, u8* valid) {
    tServerHold server;
    // A reference into the server's readings, so the mutex has to stay held until both fields are
    // copied. The value is written even when it is not valid, so callers have to test valid before
    // using it.
    const tSonarReading& d = server->readings.Depths().depth;
    if (depth) *depth = d.value;
    if (valid) *valid = d.valid;
    return 0;
}

u32 tInterfaceSonar::GetTemperatures(tSonarTemperatures* out) {
    tServerHold server;
    // Copied as one structure under one hold, so the temperatures and their valid marks belong
    // together.
    if (out) *out = server->readings.Temperatures();
    return 0;
}

u32 tInterfaceSonar::GetWaterSpeed(f32* speed, u8* valid) {
    tServerHold server;
    const tSonarReading& s = server->readings.Speed();
    if (speed) *speed = s.value;
    if (valid) *valid = s.valid;
    return 0;
}

// --- Server values --------------------------------------------------------------------

void tInterfaceSonar::SetSettings9(const tSonarSettings9& value) {
    tServerHold server;
    server->settings9 = value;
}

u32 tInterfaceSonar::GetStateByte(u8* out) {
    // A constant answer that reads no server state and so needs no lock.
    if (out) *out = 255;
    return 0;
}

void tInterfaceSonar::GetSourceBlock(tSonarSourceBlock* out) {
    tServerHold server;
    if (out) *out = server->sourceBlock;
}

void tInterfaceSonar::SetSourceBlock(const tSonarSourceBlock& value) {
    tServerHold server;
    // Replaces the whole block under the mutex that GetSourceBlock also takes, so a reader does
    // not get a mix of old and new fields.
    server->sourceBlock = value;
}

void tInterfaceSonar::SetSourceInfo(const tSonarSourceInfo& value) {
    tServerHold server;
    server->sourceInfo = value;
}

void tInterfaceSonar::GetGlobalModeByte(u8* out) {
    tServerHold server;
    if (out) *out = server->WindowFlag();
}

u32 tInterfaceSonar::GetTransducerId(u32* out) {
    tServerHold server;
    if (out) *out = server->transducer.transducerId;
    return 0;
}

// --- Ping parameters and channels -------------------------------------------------

void tInterfaceSonar::SetFixedPingParameters(u8 fixed) {
    tServerHold server;
    tKernelLockGuard tickSees;
    // The tick reads this value, which is why the mutex alone is not enough here.
    server->fixedParameters = fixed;
}

// The unnamed second argument is ignored. ApplyChannelAlternate decides the outcome from the
// request, two fields of record5 and the present index; this method then stores that outcome in
// the server as one change under both locks.
void tInterfaceSonar::SetChannelAlternate(u8 request, u32) {
    tServerHold server;
    tKernelLockGuard tickSees;
    tSonarServer& s = *server;
    // Kept as asked, apart from alternateRequest, which takes the request as the decision returns
    // it and is what GetChannelAlternate reports.
    s.rawAlternateRequest = request;
    // Has to run before alternateIndex is overwritten below, since the old index is one of its
    // inputs.
    const tChannelAlternate result = ApplyChannelAlternate(request, s.record5.b, s.record5.c, s.alternateIndex);
    s.alternateRequest = result.request;
    if (result.clearAlternateDepth) s.readings.InvalidateAlternateDepth();
    s.alternateIndex = result.alternateIndex;
    // After a change of alternate, both previous frequencies are set to the present ones, so the
    // two pairs start out equal.
    if (result.alternateChanged)
        for (int i = 0; i < 2; ++i) s.transducer.previousFrequency[i] = s.transducer.presentFrequency[i];
}

u32 tInterfaceSonar::GetChannelAlternate(u8* out) {
    tServerHold server;
    if (out) *out = server->alternateRequest;
    return 0;
}

u32 tInterfaceSonar::GetChannelInfo(tSonarChannelInfo* out) {
    tServerHold server;
    // Unlike the other getters here, this one also takes the kernel lock, so that the running
    // state and ping parameters are copied as one set.
    tKernelLockGuard tickWrites;
    if (!out) return 0;
    const tSonarServer& s = *server;
    const tSonarPingParameters& p = s.pingParameters;
    *out = {s.running, p.channel, p.frequency, {p.ping[0], p.ping[1], p.ping[2]}, u16(p.channelLimit), p.historyLevel};
    return 0;
}

// --- Replay -----------------------------------------------------------------------------

u32 tInterfaceSonar::SelectRecordedFile(u32 resume) {
    tServerHold server;
    u16 looked = 0;
    tSonarChart* primary = server->charts.FirstPrimary(server->channelIndex, looked);
    // The result has two sources: without a primary chart it is looked as the search left it,
    // otherwise it is the replay's own answer.
    if (!primary) return looked;
    // Any nonzero resume is passed on as 1, so 5 and 1 act alike.
    return server->replay.SelectRecordedFile(resume ? 1 : 0, u32(primary->Size()));
}

u8 tInterfaceSonar::PollStatusByte(u8* out) {
    tServerHold server;
    // Not a plain getter: each call polls the replay and stores the answer in the server before
    // handing it out, even when out is null.
    server->replayStatus = server->replay.PollStatus();
    if (out) *out = server->replayStatus;
    return server->replayStatus;
}

void tInterfaceSonar::SetReplayByte(u8 value) {
    tServerHold server;
    server->replayByte = value;
}

// --- Standby --------------------------------------------------------------------------

void tInterfaceSonar::SetStandbyMode(u8 on) {
    // The mode is not changed here but requested by a message, so standby may not yet be in force
    // when this returns. Only the mailbox id is read from the server, and the mutex is not taken.
    tMailboxId target = SonarServer().Mailbox();
    // While the server has no mailbox, the request goes to the package's mailbox instead.
    if (target == kNoMailbox) target = packageMailbox;
    tMessageRef<tMsgSNSetStandbyMode> message;
    // Nothing is posted unless the message could be made, and the caller gets no result either
    // way.
    if (NewMessage(message, on)) tMailboxRegistry::Post(target, message, kPostTimeoutMs);
}
