// The start-up step, run once when the EventGenerator's own registration is announced.
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/package_event_generator.h"
#include "services/event_generator/server_lock.h"

bool tEventGeneratorServer::RunStartUpStep() {
    {
        tServerScope scope(lock_);
        if (startUpDone_) return false;
        startUpDone_ = 1;
    }
    // The sonar source applies the sonar settings and sets itself up.
    if (auto startUp = EventGeneratorHooks().sonarSourceStartUp) startUp();
    // A unit switched off in demo mode starts in it (over the sonar's record 8 above).
    if (auto demo = EventGeneratorHooks().setDemoMode) {
        u8 mode = 0;
        tPackageEventGenerator::GetDemoMode(&mode);
        if (mode) demo(mode);
    }
    BroadcastEvent(kEventStartUpDone);
    return true;
}
