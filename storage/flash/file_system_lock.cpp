/*
 * Holds the one file-system mutex. BuildFileSystemLock must run before the first lock; the test
 * reset constructs a new mutex in place.
 */
#include "storage/flash/file_system_lock.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include <new>

namespace {
constinit tGlobal<tMutex> gMutex{"file-system lock"};
} // namespace

void BuildFileSystemLock() { gMutex.Build(); }

void FileSystemLock() { gMutex->Lock(); }
void FileSystemUnlock() { gMutex->Unlock(); }

void FileSystemLockResetForTests() { ::new (static_cast<void*>(&*gMutex)) tMutex; }
