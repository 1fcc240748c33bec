// tATAWin32Device: the ATA drive of the emulator, read only.
//  - Image mode, chosen when "DriveImage.bin" lies beside the executable: that file.
//  - Raw mode otherwise: the device named by FISHFINDER_ATA_DRIVE (a block device such
//    as /dev/sdb or /dev/loop3, or a file), else the first removable, non-empty disk
//    whose sector 0 holds a FAT volume. A fixed disk is never picked.
// The volume comes from the instance's partition entry, bounded by the drive's size.
#pragma once

#include "storage/devices/ata_device.h"

#include <string>

class tATAWin32Device : public tATADevice {
public:
    // An empty drive path: the rule above (raw mode only when forceRaw); else that path
    // in raw mode.
    explicit tATAWin32Device(u16 instance, const std::string& drivePath = std::string(), bool forceRaw = false);
    ~tATAWin32Device() override;

    bool InitializeDevice() override;
    bool ReadDrive(u32 lba, u32 count, u8* out) override;
    bool WriteDrive(u32, u32, const u8*) override { return false; }
    i32 Format() override { return 1; }

    bool IsImageMode() const { return imageMode_; }
    const std::string& Path() const { return path_; }

private:
    std::string wanted_;
    std::string path_;
    bool imageMode_ = false;
    bool forceRaw_ = false;
    i32 fd_ = -1;
};

// tATANANDDevice: the NAND image "NAND_Flash_File_System.bin" beside the executable,
// read and written, never created; 4096 sectors (2 MiB).
class tATANANDDevice : public tATADevice {
public:
    explicit tATANANDDevice(u16 instance);
    ~tATANANDDevice() override;

    bool InitializeDevice() override;
    bool ReadDrive(u32 lba, u32 count, u8* out) override;
    bool WriteDrive(u32 lba, u32 count, const u8* data) override;
    // Its 4096 sectors are one cylinder of the drive geometry, no room for a volume:
    // refused with 6, nothing written.
    i32 Format() override { return 6; }
    bool Flush() override;

private:
    i32 fd_ = -1;
};

inline constexpr u32 kNandSectors = 4096;
