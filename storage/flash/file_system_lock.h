// The file-system lock: one task mutex that serialises every device operation, every
// change of the Flash file table and every block-cache access.
//
// Where the Flash server lock is taken as well, this one is taken first and released
// last. It is never held while taking the kernel lock for longer than a counted
// assignment, and host file I/O runs under it (never under the kernel lock).
#pragma once

#include "kernel/mutex.h"

void FileSystemLock();
void FileSystemUnlock();

class tFileSystemLockGuard {
public:
    tFileSystemLockGuard() { FileSystemLock(); }
    ~tFileSystemLockGuard() { FileSystemUnlock(); }
    tFileSystemLockGuard(const tFileSystemLockGuard&) = delete;
    tFileSystemLockGuard& operator=(const tFileSystemLockGuard&) = delete;
};

// Test support: a fresh, free lock after the kernel was reset under a holder.
void FileSystemLockResetForTests();
