#include "sonar/fish/fish_alarm_switch.h"

#include "services/event_generator/event_generator_records.h"
#include "sonar/records/sonar_client_types.h"

tSonarSettings9 SonarSettings9FromRecord(const tAlarmSettings& record) {
    tSonarSettings9 out;
    for (i32 i = 0; i < 4; ++i) {
        out.value[i] = record.values[i];
        out.flag[i] = (record.flags >> i) & 1u;
    }
    out.flagByte = record.flags;
    return out;
}

bool FishAlarmOn(const tSonarSettings9& settings) { return (settings.flagByte & kFishAlarmFlagBit) != 0; }

void InstallFishAlarmSwitch() {}
