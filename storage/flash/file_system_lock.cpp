#include "storage/flash/file_system_lock.h"

#include <new>

namespace {
alignas(tMutex) unsigned char gStorage[sizeof(tMutex)];
tMutex* gMutex = ::new (static_cast<void*>(gStorage)) tMutex; // never destroyed
} // namespace

tMutex& FileSystemMutex() { return *gMutex; }
void FileSystemLock() { gMutex->Lock(); }
void FileSystemUnlock() { gMutex->Unlock(); }

void FileSystemLockResetForTests() { gMutex = ::new (static_cast<void*>(gStorage)) tMutex; }
