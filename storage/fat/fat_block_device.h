// The block device under the FAT volume layer.
//
// The layer reads and writes 512-byte sectors of one device per drive. Only the two
// FAT-capable device kinds are served: 3 (the MMC/SD card kinds) and 7 (the ATA kinds);
// every other kind is refused by the sector path. The device keeps an error latch: after
// a failed transfer the layer sets it and refuses every further transfer until whoever
// mounts the device again clears it.
#pragma once

#include "kernel/types.h"

inline constexpr u16 kFatDeviceTypeMmc = 3;
inline constexpr u16 kFatDeviceTypeAta = 7;

class tFatBlockDevice {
public:
    virtual ~tFatBlockDevice() = default;

    // Device kind as the device factory numbers it (3 or 7 for FAT-capable devices).
    virtual u16 GetDeviceType() const = 0;
    // True while a medium is present.
    virtual bool IsPresent() const { return true; }
    // Bytes per device sector; the layer works only with 512.
    virtual u32 GetSectorSize() const { return 512; }
    // Number of sectors on the medium.
    virtual u32 GetSectorCount() const = 0;
    // Most sectors one ReadSectors / WriteSectors call may move.
    virtual u32 GetMaxSectorsPerRead() const { return 256; }
    virtual u32 GetMaxSectorsPerWrite() const { return 256; }

    // Reads count sectors from first into out; false on failure.
    virtual bool ReadSectors(u32 first, u32 count, u8* out) = 0;
    // Writes count sectors from data at first; returns the number of sectors written.
    virtual u32 WriteSectors(u32 first, u32 count, const u8* data) = 0;
    // Makes written sectors durable (a file commit asks for it); false on failure.
    virtual bool Flush() { return true; }

    bool IsErrorLatched() const { return errorLatch_; }
    void SetErrorLatch() { errorLatch_ = true; }
    void ClearErrorLatch() { errorLatch_ = false; }

    // Set when the card holds the chart folder: such a card takes no sector writes.
    bool HasChartFlag() const { return chartFlag_; }
    void SetChartFlag(bool on) { chartFlag_ = on; }

private:
    bool errorLatch_ = false;
    bool chartFlag_ = false;
};
