/*
 * Builds the one sonar server, loads its starting settings and gives tasks locked access to its
 * charts and mailbox. At the start, stored records become settings, and these then feed the sample
 * histories, fish geometry and chart streams. Where both locks are needed, the mutex is taken
 * before the kernel lock.
 */
#include "sonar/server/sonar_server.h"

#include "kernel/global_object.h"
#include "kernel/kernel_lock.h"
#include "sonar/chart/chart_rebuild.h"
#include "sonar/records/interface_sonar.h"

#include <new>

namespace {

constinit tGlobal<tSonarServer> gServer{"sonar server"};

} // namespace

tSonarServer& SonarServer() { return *gServer; }
bool SonarServerBuilt() { return gServer.IsBuilt(); }
void BuildSonarServer() { gServer.Build(); }

void RebuildSonarServerForTests() {
    if (!gServer.IsBuilt()) {
        gServer.Build();
        return;
    }
    // The new server is constructed in the same storage, so references to it keep their address.
    // No task may hold the mutex here, because it is destroyed too.
    tSonarServer& server = *gServer;
    server.~tSonarServer();
    ::new (static_cast<void*>(&server)) tSonarServer();
}

tSonarServer::tSonarServer() {
    for (tRowSmoothing& s : noiseSmoothing) ResetRowSmoothing(&s);
    ResetRowSmoothing(&displaySmoothing);
}

tSonarServer::~tSonarServer() {
    replay.Stop();
    lists.Clear();
}

void tSonarServer::Initialise() {
    tMutexGuard hold(mutex_);
    // The records are read before the kernel lock is taken, so the tick is held off only while the
    // fields change.
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord5 receiver;
    tInterfaceSonar::GetRecord5(preset, &receiver);
    const tSonarRecord7 range = DefaultRecord7(preset);
    {
        tKernelLockGuard tickSees;
        presetIndex = preset;
        record5 = receiver;
        for (tSonarRecord6& channel : record6) channel = DefaultRecord6(preset);
        for (u32 channel = 0; channel < 2; ++channel) ResetChannelProcessing(channel);
        simulation.on = 0;
        record7 = range;
        // A range of 0 to 60 gives 60 / 1920 = 0.03125 per row; RebuildCharts needs this value.
        rangePerSample = (record7.rangeEnd - record7.rangeStart) / f32(kSonarDisplayRows);
        for (u8& f : flags) f = 0;
    }
    // RebuildCharts locks the mutex again while it is held here, so the mutex must let its owner
    // nest.
    RebuildCharts();
    StartFishDetection();
}

void tSonarServer::RebuildCharts() {
    tMutexGuard hold(mutex_);
    for (u32 channel = 0; channel < 2; ++channel)
        for (tSampleHistory& history : sampleHistory[channel])
            SetupSampleHistory(history, rangePerSample, record7, record6[channel], record5);
    ReadFishDepthSettings();
    ApplyFishGeometry();
    RebuildChartStreams();
}

tMailboxId tSonarServer::Mailbox() const {
    tKernelLockGuard hold;
    return mailbox_;
}

void tSonarServer::SetMailbox(tMailboxId mailbox) {
    tKernelLockGuard hold;
    mailbox_ = mailbox;
}

void tSonarServer::SetWindowFlag(u8 flag) {
    tMutexGuard hold(mutex_);
    windowFlag_ = flag;
}

// The object is only compared with the table's entries, so a handle to anything not in the table
// gives null. It takes no lock: callers hold the mutex while they use the result.
tSonarChart* tSonarServer::ResolveChart(const tHandle& handle) const {
    const tResourceObject* object = handle.Object();
    if (!object) return nullptr;
    for (u16 i = 0; i < charts.Count(); ++i)
        if (charts.At(i) == object) return charts.At(i);
    return nullptr;
}

bool tSonarServer::GetChartViewCount(const tHandle& handle, tChartViewCount* out) {
    tMutexGuard hold(mutex_);
    tSonarChart* chart = ResolveChart(handle);
    if (!chart || !out) return false;
    *out = chart->ViewCount();
    return true;
}

void tSonarServer::CallChartView(const tHandle& handle) {
    tMutexGuard hold(mutex_);
    if (tSonarChart* chart = ResolveChart(handle)) chart->ShowNewest();
}

void tSonarServer::CallChartViewArg(const tHandle& handle, i32 d) {
    tMutexGuard hold(mutex_);
    if (tSonarChart* chart = ResolveChart(handle)) chart->ScrollBy(d);
}

void tSonarServer::RemoveChart(tSonarChart* chart) {
    tMutexGuard hold(mutex_);
    tKernelLockGuard tickSees;
    charts.Remove(chart, lists.ChartUpdates());
}
