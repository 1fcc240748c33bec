/*
 * Adapts the FAT layer's file calls to the host file table's signatures: handles narrow to 16
 * bits, and the bool results of truncate and commit become 0 or -1.
 */
#include "storage/fat/fat_host_files.h"

#include "host/files/host_file.h"
#include "storage/fat/fat.h"

namespace {

i32 Open(const char* path, u32 mode) {
    // Only the create flag and the two low access bits pass through; other mode bits are dropped.
    return FatOpen(path, u16(mode & (kFatOpenCreate | 3)));
}
i32 Read(i32 h, void* buffer, u32 size) { return FatRead(i16(h), buffer, size); }
i64 Seek(i32 h, i64 offset, u32 whence) { return FatSeek(i16(h), offset, whence, nullptr); }
i32 Write(i32 h, const void* data, u32 size) { return FatWrite(i16(h), data, size); }
i32 Truncate(i32 h, u32 length) { return FatTruncate(i16(h), length) ? 0 : -1; }
i32 Commit(i32 h) { return FatCommitFile(i16(h)) ? 0 : -1; }
i32 Close(i32 h) { return FatClose(i16(h)); }

const tUnitFileOps kFatOps = {Open, Read, Seek, Write, Truncate, Commit, Close};

} // namespace

void FatInstallHostFileOps() { SetUnitFileOps(&kFatOps); }
void FatRemoveHostFileOps() { SetUnitFileOps(nullptr); }
