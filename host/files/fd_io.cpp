/*
 * Loops around write and read that carry on after short transfers and EINTR, so a caller gets one
 * result for the whole transfer.
 */
#include "host/files/fd_io.h"

#include <cerrno>
#include <unistd.h>

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also ends the loop as a failure, since repeating it might never
        // make progress.
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadToEnd(int fd, std::string& out) {
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(chunk, size_t(n));
    }
}
