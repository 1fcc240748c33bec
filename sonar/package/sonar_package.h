// The Sonar package (package 18, own task, priority 190): the task that owns the sonar
// server, serves its mailbox and dispatches each message by id.
#pragma once

#include "kernel/message.h"
#include "sonar/records/interface_sonar.h"

// The package singleton's client object: its mailbox is the Sonar task's.
class tPackageSonar : public tInterfaceSonar {
public:
    tPackageSonar();
};

// The Sonar task's body (package table): mailbox, server initialisation, component
// registration (type 18, 128 slots), the tick hook, then serving for ever.
void SonarTask();

// One message through the two handler tables (ids 0..70 and 10000..10018); messages of
// another package, ids without a handler and messages not of the class their id names
// are left alone. False when not handled.
bool DispatchSonarMessage(const tMessage& message);

// Hooks the sonar fills in other packages (GroupManager standby and simulation flag,
// Restore defaults' channel reset, demo mode's simulation) and the settings records'
// hand-overs into the server: the initializer list's entry.
void InstallSonarHooks();

// The 50 ms sonar tick (timer interrupt, kernel lock held).
void SonarTick50ms();
