// tInterfaceSonar::DrawChartSection: a window copies part of a chart view to its stream.
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"

void tInterfaceSonar::DrawChartSection(const tHandle&, const tSonarChartSection&) {}
