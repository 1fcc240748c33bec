// Applying record 8 (simulation or replay of a recorded file) to the server, and stopping
// a replay that ended or was refused.
//
// A model with the demo feature never runs without simulation: when it would stop, the
// built-in scene is switched on and marked forced, and a request to switch off is then
// ignored.
#pragma once

#include "sonar/records/sonar_records.h"
#include "sonar/server/sonar_server.h"

// Record 8's hand-over (the accessor holds the server mutex). An unchanged request for
// the same file is ignored; the built-in scene (-1) is started again.
void ApplySimulationLocked(tSonarServer& server, const tSonarSimulation& request);

// The replay stopped itself (bad header, no acceptable record, end of its file): record 8
// is written with simulate 0 and the same file index, the GroupManager is told when a
// file was chosen, then the demo feature may start the built-in scene. Takes the mutex;
// writes record 8 directly, so its hook is not entered again.
void StopSimulation(tSonarServer& server);
