/*
 * Forwards the client's raise unchanged to the Alarms package's own Raise.
 */
#include "services/alarms/interface_alarms.h"

#include "services/alarms/alarms_package.h"

void tInterfaceAlarms::RaiseWithSound(u32 alarmId) { tPackageAlarms::Raise(alarmId); }
