// A FAT-capable block device over a byte array in host memory (tests, fuzzing, tools).
#pragma once

#include "storage/fat/fat_block_device.h"

#include <vector>

class tFatMemoryDevice : public tFatBlockDevice {
public:
    // A zero-filled medium of sectorCount sectors of the given kind.
    tFatMemoryDevice(u16 deviceType, u32 sectorCount);
    // A medium holding a copy of image (rounded down to whole sectors).
    tFatMemoryDevice(u16 deviceType, const u8* image, size_t bytes);

    u16 GetDeviceType() const override { return type_; }
    bool IsPresent() const override { return present_; }
    u32 GetSectorCount() const override { return u32(bytes_.size() / 512); }
    bool ReadSectors(u32 first, u32 count, u8* out) override;
    u32 WriteSectors(u32 first, u32 count, const u8* data) override;

    void SetDeviceType(u16 type) { type_ = type; }
    std::vector<u8>& Bytes() { return bytes_; }
    const std::vector<u8>& Bytes() const { return bytes_; }

private:
    u16 type_;
    bool present_ = true;
    std::vector<u8> bytes_;
};
