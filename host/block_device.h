// Card images and whole block devices (a card in a USB reader, a loop device) opened for
// sector access. Writable block devices are opened exclusively, so a mounted file system
// or a second emulator cannot use the same device at the same time.
#pragma once

#include "kernel/types.h"

// A descriptor (>= 0) or minus the errno value. A regular file or a block device; any
// other kind of file gives -ENODEV.
i32 BlockDeviceOpen(const char* path, bool writable);
// Bytes of a regular file or of a block device.
bool BlockDeviceSize(i32 fd, u64* bytes);
// True when the path names a block device.
bool IsBlockDevicePath(const char* path);
// A fold of what names the medium at a path (device and inode, or the device number of a
// block device); false when nothing is there. Replacing the file changes it.
bool MediumIdentity(const char* path, u64* identity);
