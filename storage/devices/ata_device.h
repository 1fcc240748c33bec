// tATADevice (device type 7): a drive addressed by logical block numbers, the sector
// device that the FAT volume layer serves. Kinds fill in the drive: tATAWin32Device (a
// drive image or a raw removable drive, read only) and tATANANDDevice (a NAND image).
//
// Command sequences hold the ATA lock. A read of two or more sectors (other than exactly
// ten) asks the read-ahead task for the next 1024 sectors, which it reads ten at a time
// under the file-system lock so that the host has them at hand.
//
// The pending request lives under the ATA lock too: a read posts it while it holds the
// lock, each read-ahead step holds the lock while it reads through the request's device,
// and Detach clears the request under the lock. So a step never reads through a device
// that is going away. Lock order: the file-system lock, then the ATA lock (both task
// mutexes); no host lock is held across either.
#pragma once

#include "kernel/mutex.h"
#include "storage/fat/fat_block_device.h"

inline constexpr u32 kAtaSectorBytes = 512;
inline constexpr u32 kAtaMostSectors = 256;
inline constexpr u32 kAtaWritePiece = 255;
inline constexpr u32 kAtaReadAheadSectors = 1024;
inline constexpr u32 kAtaReadAheadStep = 10;
inline constexpr u32 kAtaLargestVolume = 0x10000000;
inline constexpr u8 kAtaCommandIdle = 0xE3;
inline constexpr u8 kAtaCommandSleep = 0xE6;
inline constexpr u8 kAtaReadAheadPriority = 85;
inline constexpr u32 kAtaReadAheadStackBytes = 4096;

class tATADevice : public tFatBlockDevice {
public:
    explicit tATADevice(u16 instance);
    ~tATADevice() override;

    u16 GetDeviceType() const override { return kFatDeviceTypeAta; }
    bool IsPresent() const override { return true; }
    u32 GetSectorCount() const override { return sizeSectors_; }
    u32 GetMaxSectorsPerRead() const override { return kAtaMostSectors; }
    u32 GetMaxSectorsPerWrite() const override { return kAtaMostSectors; }
    // Sectors count from the volume's start (the hidden sectors are added here).
    bool ReadSectors(u32 first, u32 count, u8* out) override;
    u32 WriteSectors(u32 first, u32 count, const u8* data) override;

    // Opens the drive and reads its layout, then the idle command. A pending read-ahead
    // of this device is dropped: the drive may be another one now.
    bool Mount();
    // Drops this device's read-ahead request, waiting for a step that reads through it.
    // Every kind's destructor calls it first, while its drive still works; the base
    // destructor calls it again.
    void Detach();
    // A fold of the IDENTIFY serial number; 0xFFFFFFFF becomes 0.
    u32 DetectMedia() const;
    const u8* Identify() const { return identify_; }
    u32 HiddenSectors() const { return hidden_; }
    u16 Instance() const { return instance_; }
    // Formatting the drive: 0 done, else the reason it was not.
    virtual i32 Format() { return 6; }

    // The drive, in LBA sectors of the whole drive.
    virtual bool InitializeDevice() = 0;
    virtual bool ReadDrive(u32 lba, u32 count, u8* out) = 0;
    virtual bool WriteDrive(u32 lba, u32 count, const u8* data) = 0;
    virtual void IssueCommand(u8 command, u8 driveHead, u8 p1, u8 p2, u8 p3, u8 p4, u8 count);

protected:
    // The layout from sector 0: this instance's partition entry (instance 1 without one
    // takes entry 0), inside the drive, else the whole drive.
    void ApplyPartitionEntry();
    // IDENTIFY words 10-19 (serial), 23-26 (firmware) and 27-46 (model), high byte first.
    void BuildIdentify(const char* model, const char* serial, const char* firmware);

    u16 instance_;
    u32 sizeSectors_ = 0;
    u32 hidden_ = 0;
    u8 identify_[512] = {};
};

// The ATA lock around every command sequence and the read-ahead request.
tMutex& AtaLock();
// The pending read-ahead request (tests); false when there is none.
bool AtaReadAheadPending(u32* next, u32* left, const tATADevice** device);
// One read-ahead step: ten sectors of the pending request, under the file-system lock and
// the ATA lock; false when there was nothing (more) to read.
bool AtaReadAheadStep();
// Starts the read-ahead task (priority 85) once the kernel runs; the first ATA device
// does it.
void StartAtaReadAheadTask();
// Test support, after a kernel reset: a fresh ATA lock and read-ahead event, no request,
// and the task started again by the next device.
void AtaReadAheadResetForTests();
