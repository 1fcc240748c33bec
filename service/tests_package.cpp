/*
 * Powers off in a fixed order: sound stops, the flash devices are flushed, and the exit is
 * requested last, so the flush precedes the process's end.
 */
#include "service/tests_package.h"

#include "host/startup/exit_flag.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/trace.h"
#include "services/audio/audio_package.h"
#include "storage/flash/flash_tasks.h"

void tTestsServer::PowerOff() {
    AudioEngineStop();
    FlashFlushDevices();
    DbgPrintf("power off");
    RequestExit();
}

void TestsEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kTestsPackageId, &PlaceholderMessageHandler);
}
