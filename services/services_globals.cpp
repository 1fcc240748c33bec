/*
 * Builds the storage layer's globals first, then the services' own in order.
 */
#include "services/services_globals.h"

#include "storage/storage_globals.h"

void BuildServicesGlobals() {
    BuildStorageGlobals();
    BuildEventGeneratorServer();
    BuildDataValues();
    BuildSonarLogRecorder();
    BuildAudioEngine();
    BuildSerialServer();
}
