// Host files behind the storage devices (the demo map, the internal flash image, card
// images): file descriptors opened close-on-exec, read and written at 64-bit offsets.
//
// A read that reaches past the end of the file delivers zeros for the missing part; an
// I/O error (EIO and the like) fails the call. Callers never hold the kernel lock here.
#pragma once

#include "kernel/types.h"

enum class tDeviceFileMode : u8 {
    kRead,            // existing file, read only
    kReadWrite,       // existing file, read and write
    kReadWriteCreate, // read and write, created (empty) when missing
};

// A descriptor (>= 0), or minus the errno value.
i32 DeviceFileOpen(const char* path, tDeviceFileMode mode);
bool DeviceFileReadAt(i32 fd, u64 offset, void* out, u32 count);
bool DeviceFileWriteAt(i32 fd, u64 offset, const void* data, u32 count);
// Makes the data written so far durable (fdatasync).
bool DeviceFileSync(i32 fd);
// Makes everything written to the file system that holds a folder durable (syncfs).
bool DeviceFolderSync(const char* folder);
bool DeviceFileSize(i32 fd, u64* size);
void DeviceFileClose(i32 fd);
