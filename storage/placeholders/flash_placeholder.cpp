/*
 * Both tasks only serve a mailbox; flushing does nothing.
 */
#include "storage/placeholders/flash_placeholder.h"

#include "host/package_row_placeholder.h"

void FlashTask() { ServePackageMailbox(kFlashPackageId); }

void FlashProgrammerTask() { ServePackageMailbox(kNoPackageId); }

void FlushFlashDevices() {}
