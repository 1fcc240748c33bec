// Host file layer for whole-file images (the settings flash image and its kind).
//
// The firmware reaches host files only through tImageFileSystem, so tests can put a RAM
// file system with injected faults in its place. Every call reports 0 when done, else the
// host's errno value. Files are opened with close-on-exec, read and written at offsets,
// and held under an exclusive advisory lock so that a second emulator cannot share them.
#pragma once

#include "kernel/types.h"

#include <memory>

// 0 when done, else an errno value.
using tFileError = i32;

class tImageFile {
public:
    virtual ~tImageFile() = default;

    // Reads exactly count bytes; a short read (end of file) is EIO.
    virtual tFileError ReadAt(u64 offset, void* bytes, u32 count) = 0;
    // Writes exactly count bytes.
    virtual tFileError WriteAt(u64 offset, const void* bytes, u32 count) = 0;
    // Makes every write so far durable (fdatasync).
    virtual tFileError Sync() = 0;
    virtual tFileError GetSize(u64* size) = 0;
};

enum class tImageOpenResult : u8 {
    kOpened,
    kAbsent,     // no file at the path
    kNotRegular, // a folder, device or other non-regular file
    kLocked,     // another process holds the image
    kFailed,     // any other error (permission, I/O); see the error value
};

class tImageFileSystem {
public:
    virtual ~tImageFileSystem() = default;

    // Opens an existing file for reading and writing and takes its lock. Never creates.
    virtual tImageOpenResult Open(const char* path, std::unique_ptr<tImageFile>* file,
                                  tFileError* error) = 0;

    // Makes a new, locked temporary file beside path, size bytes of fill, not yet visible
    // under path.
    virtual tFileError CreateTemporary(const char* path, u64 size, u8 fill,
                                       std::unique_ptr<tImageFile>* file) = 0;

    // Makes a temporary file durable and gives it the name path. With replaceExisting
    // false it fails with EEXIST when path exists. On failure the temporary is removed.
    // On success the file object stays open and locked, now as path.
    virtual tFileError Install(tImageFile* temporary, const char* path, bool replaceExisting) = 0;

    // Removes a temporary file that will not be installed (the object stays to be freed).
    virtual void Discard(tImageFile* temporary) = 0;

    // Removes the temporary files that processes killed while making them left beside
    // path (image_temporary.h): only regular files of that exact name pattern, at most
    // largest bytes, that nobody holds (a temporary being written is locked) and that are
    // not path's own file. Call it while holding path's image. Returns how many went.
    virtual u32 RemoveStaleTemporaries(const char* path, u64 largest) = 0;
};

// The host's file system (POSIX file descriptors).
tImageFileSystem& HostImageFileSystem();

// Text of an errno value, for trace lines.
const char* FileErrorText(tFileError error);
