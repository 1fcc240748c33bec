/*
 * Opens card images and block devices, measures them and derives a value that tells media apart,
 * going by the file type that stat reports.
 */
#include "host/block_device.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

i32 BlockDeviceOpen(const char* path, bool writable) {
    struct stat st {};
    if (::stat(path, &st) != 0) return -(errno ? errno : ENOENT);
    int flags = O_CLOEXEC | O_NOCTTY | (writable ? O_RDWR : O_RDONLY);
    // Only a writable block device is opened exclusively; read-only opens and regular files are
    // shared.
    if (S_ISBLK(st.st_mode) && writable) flags |= O_EXCL;
    else if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) return -ENODEV;
    int fd;
    do {
        fd = ::open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd >= 0 ? fd : -(errno ? errno : EIO);
}

bool BlockDeviceSize(i32 fd, u64* bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        *bytes = u64(st.st_size);
        return true;
    }
    if (!S_ISBLK(st.st_mode)) return false;
    // For a block device st_size does not give the capacity, so the kernel is asked for it.
    u64 size = 0;
    if (::ioctl(fd, BLKGETSIZE64, &size) != 0) return false;
    *bytes = size;
    return true;
}

bool IsBlockDevicePath(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISBLK(st.st_mode);
}

bool MediumIdentity(const char* path, u64* identity) {
    struct stat st {};
    if (::stat(path, &st) != 0) return false;
    // Two device nodes for one block device give the same value, because only st_rdev counts and
    // the inode is taken as 0.
    u64 dev = S_ISBLK(st.st_mode) ? u64(st.st_rdev) : u64(st.st_dev);
    u64 ino = S_ISBLK(st.st_mode) ? 0 : u64(st.st_ino);
    *identity = (dev * 0x9E3779B97F4A7C15ull) ^ ino;
    return true;
}
