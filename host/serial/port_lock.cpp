/*
 * Holds a port by keeping a flocked file open: the descriptor is the handle, and closing it ends
 * the claim.
 */
#include "host/serial/port_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

i32 PortLockAcquire(const char* name, i32* handle) {
    *handle = -1;
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + name + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 3;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? 2 : 3;
    }
    *handle = fd;
    return 0;
}

void PortLockRelease(i32 handle) {
    // A failed acquire leaves -1, which is skipped here; the lock file itself stays.
    if (handle >= 0) ::close(handle);
}
