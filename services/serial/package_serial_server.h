// tPackageSerialServer: the SerialServer's client calls. Record 20 is read and written
// straight through DataStorage; Set applies the new settings at once.
#pragma once

#include "kernel/types.h"
#include "services/serial/serial_port_settings.h"

class tPackageSerialServer {
public:
    // Record 20; a missing or short record gives the model's defaults, written back.
    static void GetPortSettings(tSerialPortSettings* out);
    static void SetPortSettings(const tSerialPortSettings& record);
    // The loop-back test of a port (on a task): 0 passed, non-zero failed; ports 2 and up
    // pass at once.
    static i32 TestPort(u32 port);
};
