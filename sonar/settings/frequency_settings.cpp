// Record 5 applied: the primary and secondary frequency indexes and the flag word.
#include "kernel/kernel_lock.h"
#include "sonar/server/sonar_server.h"
#include "sonar/settings/primary_view_exchange.h"
#include "sonar/settings/settings_steps.h"

#include <utility>

namespace {

tSonarChart* PrimaryView(const tSonarServer& s, u32 channel) {
    u16 looked = 0;
    return s.charts.FirstPrimary(channel, looked);
}

} // namespace

void tSonarServer::ApplyFrequencySettings(const tSonarRecord5& value) {
    const tSonarRecord5 old = record5;
    {
        tKernelLockGuard tickSees;
        record5 = value;
        frequencyIndex = TableIndex(value.b, 5);
    }
    SettleCurrentChannel(*this);
    if (value.e != old.e) ApplyFishGeometry(); // the depths shown with the fish or not
    if (value.b == value.c) {
        tKernelLockGuard tickSees;
        views.settings.dualFrequency = 0;
        processing.simulatedBottom.shown = 0;
    } else {
        views.settings.dualFrequency = alternateRequest ? 1 : 0;
    }
    // Only a swap of the two frequencies moves the charts between the channels.
    const bool swapped = value.b != value.c && value.b == old.c && value.c == old.b;
    tSonarChart* first = PrimaryView(*this, 0);
    tSonarChart* second = PrimaryView(*this, 1);
    if (swapped && first && second) {
        ExchangePrimaryViews(*this, *first, *second);
        // The fish found in the charts go with them.
        std::swap(fish.tracker[0], fish.tracker[1]);
        RedrawAllDerivedViews(*this);
    }
}
