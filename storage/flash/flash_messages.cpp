/*
 * Defines the copy job message's constructor and destructor with both stream classes' headers
 * included.
 */
#include "storage/flash/flash_messages.h"

#include "storage/flash/file_read.h"
#include "storage/flash/file_write.h"

tMsgFLInternalCopyFile::tMsgFLInternalCopyFile() : tCertifiedMessage(kPackageFlash, kMsgFLInternalCopyFile) {}

tMsgFLInternalCopyFile::~tMsgFLInternalCopyFile() = default;
