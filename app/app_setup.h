// What start-up needs from the packages: the table, the initializers and the calls the
// front end makes into the unit.
#pragma once

#include "host/startup/startup.h"

tUnitLink MakeUnitLink();
tEmulatorSetup MakeEmulatorSetup();
