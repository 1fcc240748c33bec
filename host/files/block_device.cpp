/*
 * Opens card images and block devices, measures and names them, and searches sysfs for a removable
 * disk with a FAT layout. The kind of file decides the path taken, because a device node and a
 * regular file need different open flags, size queries and identity sources. The disk search goes
 * from cheap tests to costly ones: sysfs attributes first, then an open and a read of sector 0.
 */
#include "host/files/block_device.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/sysmacros.h>
#include <vector>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

i32 BlockDeviceOpen(const char* path, bool writable) {
    struct stat st {};
    if (::stat(path, &st) != 0) return -(errno ? errno : ENOENT);
    int flags = O_CLOEXEC | O_NOCTTY | (writable ? O_RDWR : O_RDONLY);
    // O_EXCL without O_CREAT makes Linux refuse with EBUSY a block device that is mounted or held
    // exclusively. Read-only opens go without it and so can share.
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
    u64 size = 0;
    // st_size is 0 for a block device, so the kernel is asked for the byte count.
    if (::ioctl(fd, BLKGETSIZE64, &size) != 0) return false;
    *bytes = size;
    return true;
}

bool MediumIdentity(const char* path, u64* identity) {
    struct stat st {};
    if (::stat(path, &st) != 0) return false;
    // A device node's st_dev and st_ino describe the node in its folder; st_rdev names the device
    // itself, so two nodes for one device give the same identity.
    u64 dev = S_ISBLK(st.st_mode) ? u64(st.st_rdev) : u64(st.st_dev);
    u64 ino = S_ISBLK(st.st_mode) ? 0 : u64(st.st_ino);
    *identity = (dev * 0x9E3779B97F4A7C15ull) ^ ino;
    return true;
}

namespace {

std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
    return line;
}

bool HoldsFat(const u8* s) {
    if (s[510] != 0x55 || s[511] != 0xAA) return false;
    if (std::memcmp(s + 54, "FAT", 3) == 0 || std::memcmp(s + 82, "FAT32", 5) == 0) return true;
    for (int i = 0; i < 4; ++i) {
        // Without a FAT name in the boot sector, the four 16-byte partition entries from offset
        // 446 are tried; the type is byte 4, so offsets 450, 466, 482 and 498.
        u8 type = s[446 + 16 * i + 4];
        if (type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0B || type == 0x0C || type == 0x0E)
            return true;
    }
    return false;
}

} // namespace

void BlockDeviceIdentity(const char* path, std::string* model, std::string* serial) {
    struct stat st {};
    model->clear();
    serial->clear();
    if (::stat(path, &st) != 0) return;
    if (S_ISBLK(st.st_mode)) {
        std::string base = "/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" +
                           std::to_string(minor(st.st_rdev));
        // A partition's drive data sit with its disk.
        if (::access((base + "/partition").c_str(), F_OK) == 0) base += "/..";
        *model = ReadLine(base + "/device/model");
        *serial = ReadLine(base + "/device/serial");
        if (serial->empty()) *serial = ReadLine(base + "/device/wwid");
        if (model->empty()) *model = ReadLine(base + "/device/name");
    } else {
        const char* slash = std::strrchr(path, '/');
        *model = slash ? slash + 1 : path;
        char text[32];
        // Device 0x801 with inode 0x2A gives "000008010000002A": sixteen digits whatever the
        // values, well within the 32 bytes.
        std::snprintf(text, sizeof text, "%08llX%08llX", (unsigned long long)(st.st_dev & 0xFFFFFFFF),
                      (unsigned long long)(st.st_ino & 0xFFFFFFFF));
        *serial = text;
    }
    if (model->empty()) *model = "Removable drive";
}

bool FindRemovableFatDisk(std::string* path, const char* sysfs, const char* dev) {
    std::string blockDir = std::string(sysfs) + "/block";
    DIR* dir = ::opendir(blockDir.c_str());
    if (!dir) return false;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(dir);
    // readdir promises no order; sorting makes sda win over sdb whenever both qualify.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string base = blockDir + "/" + name;
        if (ReadLine(base + "/removable") != "1") continue;
        // A card reader without a card reports size 0, and a missing size file also reads as 0.
        if (std::strtoull(ReadLine(base + "/size").c_str(), nullptr, 10) == 0) continue;
        std::string candidate = std::string(dev) + "/" + name;
        int fd = ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        u8 sector[512];
        bool fat = ::pread(fd, sector, 512, 0) == 512 && HoldsFat(sector);
        ::close(fd);
        if (fat) {
            *path = candidate;
            return true;
        }
    }
    return false;
}
