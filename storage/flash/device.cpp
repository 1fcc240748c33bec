/*
 * Holds the parts of a storage device that do not depend on its kind. The Locked calls wrap the
 * virtual ones in the file-system lock. ReadData and WriteData take the same lock, split a byte
 * request into blocks and pass them to the virtual block calls, which a kind may replace with
 * faster ones. Reads can go through the block cache, and writes drop the cache blocks they touch.
 */
#include "storage/flash/device.h"

#include "kernel/array.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/file_system_lock.h"
#include "storage/flash/flash_cache.h"

#include <cstring>

tDevice::tDevice(u16 instance, u16 deviceNumber) : instance(instance), deviceNumber(deviceNumber) {}

tDevice::~tDevice() = default;

bool tDevice::FindFile(const tString&, u16*) { return false; }

void tDevice::GetDeviceDetails(tDeviceDetails& details) { details = tDeviceDetails{}; }

void DeleteDevice(void* p) { DeleteObject<tDevice>(p); }

i32 tDevice::LockedGetFileSize(u16 handle) {
    // The guard lives until the return value is computed, so the whole virtual call runs under the
    // lock; the other Locked calls work the same way.
    tFileSystemLockGuard lock;
    return GetFileSize(handle);
}

bool tDevice::LockedAllocateNextUnit(u16 handle) {
    tFileSystemLockGuard lock;
    return AllocateNextUnit(handle);
}

u32 tDevice::LockedGetWriteUnit() {
    tFileSystemLockGuard lock;
    return GetWriteUnit();
}

bool tDevice::LockedOpenHandle(u16 handle) {
    tFileSystemLockGuard lock;
    return OpenHandle(handle);
}

void tDevice::LockedCloseHandle(u16 handle) {
    tFileSystemLockGuard lock;
    CloseHandle(handle);
}

bool tDevice::LockedReopenForWrite(u16 handle) {
    tFileSystemLockGuard lock;
    return ReopenForWrite(handle);
}

bool tDevice::LockedSetFileLength(u16 handle, u32 length) {
    tFileSystemLockGuard lock;
    return SetFileLength(handle, length);
}

bool tDevice::LockedFileIdEquals(u16 handle, u32 fileId) {
    tFileSystemLockGuard lock;
    return FileIdEquals(handle, fileId);
}

u32 tDevice::LockedGetFileId(u16 handle) {
    tFileSystemLockGuard lock;
    return GetFileId(handle);
}

const u8* tDevice::ReadBlockRun(u16 handle, u32 position, u32* bytes) {
    *bytes = blockSize ? blockSize : kCacheBlockBytes;
    // The default run is a single block. An override may report a longer one, and ReadData then
    // hands out all of it.
    return ReadBlock(handle, position);
}

bool tDevice::WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) {
    u32 unit = blockSize ? blockSize : kCacheBlockBytes;
    for (u32 i = 0; i < count; ++i, position += unit, data += unit)
        if (!WriteBlock(handle, position, data)) return false;
    return true;
}

bool tDevice::WriteData(u16 handle, u32 position, const u8* data, u32 length) {
    tFileSystemLockGuard lock;
    u32 unit = blockSize ? blockSize : kCacheBlockBytes;
    tCache& cache = BlockCache();
    // Starts at the cache block holding position and runs before the write, so even a failed write
    // leaves no stale block behind. The 64-bit counter can't wrap near the 4 GB end.
    for (u64 at = position - position % kCacheBlockBytes; at < u64(position) + length; at += kCacheBlockBytes)
        cache.Invalidate(deviceNumber, u32(at));
    // With 512-byte blocks, 1300 bytes go out as two whole blocks, and the last 276 go to
    // WritePartialBlock.
    if (u32 whole = length / unit) {
        if (!WriteBlocks(handle, position, data, whole)) return false;
        data += whole * unit;
        position += whole * unit;
        length -= whole * unit;
    }
    return length == 0 || WritePartialBlock(handle, position, data, length);
}

bool tDevice::WritePartialBlock(u16 handle, u32 position, const u8* data, u32 length) {
    // Pad the block rather than read past the caller's data.
    u32 unit = blockSize ? blockSize : kCacheBlockBytes;
    u8* padded = lib::NewCountedBlock(unit);
    if (!padded) return false;
    std::memcpy(padded, data, length);
    // Needs length <= unit, or the subtraction wraps. The rest of the block on the device becomes
    // zeros.
    std::memset(padded + length, 0, unit - length);
    bool written = WriteBlock(handle, position, padded);
    lib::ReleaseCountedBlock(padded);
    return written;
}

bool tDevice::ReadData(u16 handle, u32 position, const u8* prefix, i32 prefixLength, u8** out,
                       i32* length, bool useCache, i32* offsetOut) {
    *out = nullptr;
    *length = 0;
    if (prefixLength < 0) prefixLength = 0;
    tFileSystemLockGuard lock;
    u32 unit = useCache ? kCacheBlockBytes : (blockSize ? blockSize : kCacheBlockBytes);
    u32 offset = position % unit;
    u32 start = position - offset;

    u8* cached = nullptr;
    const u8* block = nullptr;
    u32 run = unit;
    if (useCache) {
        cached = BlockCache().ReadCached(*this, handle, start);
        block = cached;
    } else {
        block = ReadBlockRun(handle, start, &run);
    }
    // On the cached path run still equals unit, so only a null block fails here and there is no
    // reference to release.
    if (!block || run < unit) return false;

    // Hands over the cache block without a copy. Length is then the full block, and the caller
    // skips the first offset bytes itself.
    if (useCache && offsetOut && prefixLength == 0) {
        *offsetOut = i32(offset);
        *out = cached; // the caller takes over the reference
        *length = i32(unit);
        return true;
    }
    if (offsetOut) *offsetOut = 0;
    // With 2048-byte blocks, position 5000 gives start 4096 and offset 904, so the tail is 1144
    // bytes; a 10-byte prefix makes length 1154.
    i32 tail = i32(run - offset);
    u8* result = lib::NewCountedBlock(size_t(prefixLength) + size_t(tail));
    if (result) {
        if (prefixLength > 0) std::memcpy(result, prefix, size_t(prefixLength));
        std::memcpy(result + prefixLength, block + offset, size_t(tail));
        *out = result;
        *length = prefixLength + tail;
    }
    // Reached after a failed allocation too, so the cache reference is not leaked; cached is null
    // on the uncached path.
    lib::ReleaseCountedBlock(cached);
    return result != nullptr;
}
