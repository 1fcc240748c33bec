/*
 * Moves the debug window's values between one plain struct and the places they live in: record 16,
 * the sonar server's override members and the channel's ping parameters. Load gathers them and
 * Apply writes them back, saving record 16 to storage. The server's members are read and written
 * under its mutex, which is held in short blocks and not across the record and interface calls.
 */
#include "sonarui/debug/sonar_debug_settings.h"

#include "kernel/mutex.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "storage/settings/interface_data_storage.h"

namespace {

constexpr u16 kNinthPingValue = 20;
// Below -999 the duty leaves the row's duty and gain as they are.
constexpr i16 kDutyLeftAlone = -1000;

} // namespace

tSonarDebugSettings LoadSonarDebugSettings() {
    tSonarDebugSettings s;
    tSonarRecord16 record;
    tInterfaceSonar::GetRecord16(&record);
    for (u32 i = 0; i < kDebugFlagCount; ++i) s.flag[i] = record.member[i] ? 1 : 0;
    {
        tMutexGuard hold(SonarServer().Mutex());
        s.pingPeriod = SonarServer().overridePingPeriod;
        s.discrimination = SonarServer().overrideDiscrimination;
        s.miscBool = SonarServer().miscDebugFlag ? 1 : 0;
    }
    tSonarChannelInfo info;
    tInterfaceSonar().GetChannelInfo(&info);
    s.channelRow = info.channel;
    s.frequencyIndex = info.frequency;
    s.burstLength = info.ping[0];
    s.pingValue5 = info.ping[1];
    s.dcdcVolt = u16(info.ping[2]);
    s.intraCorr = info.channelLimit;
    s.interCorr = info.historyLevel;
    // Whatever the server's test flag, the window opens with the override off.
    s.overridePing = 0;
    return s;
}

void ApplySonarDebugSettings(const tSonarDebugSettings& s) {
    tSonarRecord16 record;
    // Read first because s carries just six flags; the record's other bytes go back as they were
    // read.
    tInterfaceSonar::GetRecord16(&record);
    for (u32 i = 0; i < kDebugFlagCount; ++i) record.member[i] = s.flag[i] ? 1 : 0;
    {
        // The override values are in place before SetRecord16 hands over the flags.
        tMutexGuard hold(SonarServer().Mutex());
        SonarServer().overridePingPeriod = u16(s.pingPeriod);
        SonarServer().overrideDiscrimination = u16(s.discrimination);
    }
    tInterfaceSonar::SetRecord16(record);
    u32 recordId = kSonarRecord16;
    tInterfaceDataStorage().SaveItem(&recordId, 0);

    tInterfaceSonar sonar;
    sonar.SetFixedPingParameters(s.overridePing ? 1 : 0);
    // IntraCorr goes over as a 16-bit signed value.
    const i32 intraCorr = i16(u16(s.intraCorr));
    sonar.SetPingParameters(WindowPingParameters(1, 0, s.frequencyIndex, s.burstLength, s.pingValue5, s.dcdcVolt,
                                                 u32(intraCorr), s.interCorr, kNinthPingValue, kDutyLeftAlone));
    tMutexGuard hold(SonarServer().Mutex());
    SonarServer().miscDebugFlag = s.miscBool ? 1 : 0;
}
