// The test and debug windows' ping parameters: current channel, frequency index, ping
// and history words, the user's sensitivity and the channel limit.
#include "kernel/kernel_lock.h"
#include "kernel/mutex.h"
#include "sonar/gain/sensitivity_gain.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/settings/settings_steps.h"

#include <algorithm>

namespace {
inline constexpr i16 kSensitivityLeftAlone = -1000;
inline constexpr u32 kFrequencyCount = 5;
} // namespace

void tSonarServer::SetChannelParameters(const tSonarPingParameters& p) {
    const u32 channel = TableIndex(p.channel, 2);
    const u32 frequency = TableIndex(p.frequency, kFrequencyCount);
    {
        tKernelLockGuard tickSees;
        // The set is kept as given, then its two indexes are replaced by those TableIndex
        // returned, which also serve as the subscripts below.
        pingParameters = p;
        pingParameters.channel = channel;
        pingParameters.frequency = frequency;
        frequencyIndex = frequency;
        channelIndex = channel;
        if (globalModeWord == 1) record5.b = frequency;
        processing.channel[channel].historyLevel = p.historyLevel;
        views.settings.secondHistoryWord = p.secondHistoryWord;
    }
    // A sensitivity of -1000 or less leaves the current one in force; -999 is already applied.
    if (p.sensitivity > kSensitivityLeftAlone) {
        {
            tKernelLockGuard tickSees;
            // A channel's sensitivities lie three apart, so channel 1 writes entry 3. The setting
            // and its gain change under one guard, so the tick cannot see one without the other.
            limits.sensitivity[channel * 3] = u16(p.sensitivity);
            processing.channel[channel].sensitivitySetting = p.sensitivity;
            processing.channel[channel].gain = SensitivityToGain(p.sensitivity, frequency);
        }
        RedrawDerivedViews(*this, channel);
    }
    views.settings.channelLimit = std::min(p.channelLimit, kHighestChannelLimit);
    // After limits of 40 and then 80, channelLimit is 80 while lowerChannelLimit stays 40.
    views.settings.lowerChannelLimit = std::min(views.settings.lowerChannelLimit, views.settings.channelLimit);
    SettleCurrentChannel(*this);
    // The board would be told the primary and secondary frequency indexes here.
}

void tInterfaceSonar::SetPingParameters(const tSonarPingParameters& parameters) {
    tMutexGuard hold(SonarServer().Mutex());
    SonarServer().SetChannelParameters(parameters);
}
