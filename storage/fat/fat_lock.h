// The file-system lock: every entry point of the FAT volume layer holds it for its whole
// run. Until the Flash package installs its own lock (a task mutex) through
// FatSetFileSystemLock, a recursive host mutex stands in.
#pragma once

using tFatLockFn = void (*)();

void FatSetFileSystemLock(tFatLockFn lock, tFatLockFn unlock);
void FatLockFileSystem();
void FatUnlockFileSystem();

class tFatLockGuard {
public:
    tFatLockGuard() { FatLockFileSystem(); }
    ~tFatLockGuard() { FatUnlockFileSystem(); }
    tFatLockGuard(const tFatLockGuard&) = delete;
    tFatLockGuard& operator=(const tFatLockGuard&) = delete;
};
