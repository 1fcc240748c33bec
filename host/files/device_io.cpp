#include "host/files/device_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only regular files are device files. A FIFO would block the open until a writer came
// and a device node may act on being opened, so anything else is refused before it is
// opened; O_NONBLOCK covers a path that changes kind in between.
bool NamesOtherThanRegularFile(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

i32 DeviceFileOpen(const char* path, tDeviceFileMode mode) {
    if (NamesOtherThanRegularFile(path)) return -EISDIR;
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
    case tDeviceFileMode::kRead: flags |= O_RDONLY; break;
    case tDeviceFileMode::kReadWrite: flags |= O_RDWR; break;
    case tDeviceFileMode::kReadWriteCreate: flags |= O_RDWR | O_CREAT; break;
    }
    int fd;
    do {
        fd = ::open(path, flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -(errno ? errno : EIO);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -EISDIR;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool DeviceFileReadAt(i32 fd, u64 offset, void* out, u32 count) {
    u8* p = static_cast<u8*>(out);
    while (count > 0) {
        ssize_t n = ::pread(fd, p, count, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) { // past the end: the rest reads as zeros
            std::memset(p, 0, count);
            return true;
        }
        p += n;
        offset += u64(n);
        count -= u32(n);
    }
    return true;
}

bool DeviceFileWriteAt(i32 fd, u64 offset, const void* data, u32 count) {
    const u8* p = static_cast<const u8*>(data);
    while (count > 0) {
        ssize_t n = ::pwrite(fd, p, count, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        offset += u64(n);
        count -= u32(n);
    }
    return true;
}

bool DeviceFileSync(i32 fd) {
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool DeviceFolderSync(const char* folder) {
    int fd;
    do {
        fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

bool DeviceFileSize(i32 fd, u64* size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    *size = u64(st.st_size);
    return true;
}

void DeviceFileClose(i32 fd) {
    if (fd >= 0) ::close(fd);
}
