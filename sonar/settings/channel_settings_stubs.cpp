// Channel, range and sensitivity settings: stand-ins until the bodies land.
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"

// Keeps the set exactly as given: the indexes are not bounded and the current channel does not
// change.
void tSonarServer::SetChannelParameters(const tSonarPingParameters& parameters) { pingParameters = parameters; }
void tSonarServer::ApplyRangeSettings(const tSonarRecord7&) {}
void tSonarServer::ApplyFrequencySettings(const tSonarRecord5&) {}
void tSonarServer::AdjustSensitivity(u32, u32, i32, u8* limited) {
    if (limited) *limited = 0;
}

void tInterfaceSonar::SetPingParameters(const tSonarPingParameters& parameters) {
    tMutexGuard hold(SonarServer().Mutex());
    SonarServer().SetChannelParameters(parameters);
}

// Refuses each step and changes nothing, whereas AdjustSensitivity above reports its step as not
// cut; both accept a null result pointer.
void tInterfaceSonar::StepSensitivity(u32, u32, i32, u32, u8* refused) {
    if (refused) *refused = 1;
}
