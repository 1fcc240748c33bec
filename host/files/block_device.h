// Card images and whole block devices (a card in a USB reader, a loop device) opened for
// sector access. Writable block devices are opened exclusively, so a mounted file system
// or a second emulator cannot use the same device at the same time.
#pragma once

#include "kernel/types.h"

#include <string>

// A descriptor (>= 0) or minus the errno value. A regular file or a block device; any
// other kind of file gives -ENODEV.
i32 BlockDeviceOpen(const char* path, bool writable);
// Bytes of a regular file or of a block device.
bool BlockDeviceSize(i32 fd, u64* bytes);
// A fold of what names the medium at a path (device and inode, or the device number of a
// block device); false when nothing is there. Replacing the file changes it.
bool MediumIdentity(const char* path, u64* identity);

// What names a drive for its IDENTIFY data: for a block device the model and serial
// from sysfs, for a file its name and a serial made of its device and inode.
void BlockDeviceIdentity(const char* path, std::string* model, std::string* serial);
// The first removable, non-empty whole disk whose sector 0 holds a FAT boot sector or an
// MBR with a FAT partition ("/dev/sdb"); false when there is none. Fixed disks are never
// taken. sysfs is the root of the sysfs tree (tests pass a fixture), dev the device folder.
bool FindRemovableFatDisk(std::string* path, const char* sysfs = "/sys", const char* dev = "/dev");
