/*
 * Sets the current channel's settle count to what it has received and redraws charts from their
 * parents, for one channel or for all.
 */
#include "sonar/settings/settings_steps.h"

#include "graphics/stream/graphic_stream.h"
#include "kernel/kernel_lock.h"
#include "sonar/server/sonar_server.h"

void SettleCurrentChannel(tSonarServer& s) {
    tChannelProcessing& c = s.processing.channel[TableIndex(s.channelIndex, 2)];
    tKernelLockGuard tickSees;
    c.settleCount = c.received;
}

namespace {

void RedrawDerived(tSonarServer& s, bool all, u32 channel) {
    for (u16 i = 0; i < s.charts.Count(); ++i) {
        tSonarChart* view = s.charts.At(i);
        // A chart without a history is skipped. With all set the channel is not compared, so the 0
        // from RedrawAllDerivedViews picks no channel.
        if (!view->History() || (!all && view->Channel() != channel)) continue;
        tGraphicStream stream;
        stream.AttachCanvas(view->Canvas());
        s.RedrawFromParent(view, stream);
    }
}

} // namespace

void RedrawDerivedViews(tSonarServer& s, u32 channel) { RedrawDerived(s, false, channel); }
void RedrawAllDerivedViews(tSonarServer& s) { RedrawDerived(s, true, 0); }
