// Tests (package 20, no task of its own). For now: the package entry (a placeholder
// handler) and the power-off sequence.
#pragma once

#include "host/startup/package_row.h"

inline constexpr u32 kTestsPackageId = 20;

class tTestsServer {
public:
    // Stops sound, has the Flash package flush its devices, then sets the host's exit
    // flag, which ends the process.
    static void PowerOff();
};

void TestsEntry(tPackageStartRecord& record);
