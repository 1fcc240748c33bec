/*
 * Serves sector transfers by copying to and from a byte vector, refusing a range that runs past
 * its end.
 */
#include "storage/fat/fat_memory_device.h"

#include <cstring>

tFatMemoryDevice::tFatMemoryDevice(u16 deviceType, u32 sectorCount)
    : type_(deviceType), bytes_(size_t(sectorCount) * 512, 0) {}

// A trailing part sector is dropped: 1300 bytes keep 1024.
tFatMemoryDevice::tFatMemoryDevice(u16 deviceType, const u8* image, size_t bytes)
    : type_(deviceType), bytes_(image, image + (bytes / 512) * 512) {}

bool tFatMemoryDevice::ReadSectors(u32 first, u32 count, u8* out) {
    // The 64-bit sum keeps a large first plus count from wrapping past the check.
    u64 end = u64(first) + count;
    if (end > GetSectorCount()) return false;
    std::memcpy(out, bytes_.data() + size_t(first) * 512, size_t(count) * 512);
    return true;
}

u32 tFatMemoryDevice::WriteSectors(u32 first, u32 count, const u8* data) {
    u64 end = u64(first) + count;
    if (end > GetSectorCount()) return 0;
    std::memcpy(bytes_.data() + size_t(first) * 512, data, size_t(count) * 512);
    return count;
}
