// The SerialServer's ties to the data values registry: what it stores from NMEA input,
// what it reads for NMEA output, and the serial number it answers with.
#pragma once

#include "kernel/types.h"
#include "services/serial/nmea_output.h"

// Speed over ground from an RMC on the port: value (3, modifier 0) of the port's
// class-3 device.
void StoreSerialSpeedOverGround(i16 port, f64 knots);
// Depth (5, 0), water temperature (4, 0) and water speed (3, 1), each when valid; with a
// depth of the unit's own sonar the keel offset of record 10 that it includes.
tNmeaReadings ReadSerialOutputReadings();
// The unit's serial number: the unique id of its NAME.
u64 UnitSerialNumber();
