// tFATDevice: the base of the memory-card devices (card image, MMC and ATA kinds).
//
// On a medium with a FAT12/16/32 volume it mounts the volume through the FAT layer and
// lists the files it finds (FAT mode; a file is reached through a host file table slot
// by its "A:\..." path). Otherwise it works in unit mode, the unit's own layout of
// 8192-byte units (unit_layout.h). The kinds supply only the capacity and sector access.
#pragma once

#include "storage/fat/fat_block_device.h"
#include "storage/fat_device/unit_layout.h"
#include "storage/flash/device.h"

#include <unordered_set>
#include <vector>

inline constexpr u16 kFatDeviceMostHandles = 1024;
inline constexpr i32 kChartFileType = 12;
// Host file slots the FAT devices may hold open between them before idle ones close.
inline constexpr i32 kFatDeviceSlotBudget = 10;

class tFATDevice : public tDevice {
public:
    tFATDevice(u16 instance, u16 deviceNumber, u32 type);
    ~tFATDevice() override;
    tFATDevice(const tFATDevice&) = delete;
    tFATDevice& operator=(const tFATDevice&) = delete;

    // Sector access supplied by the kinds.
    // The medium's size in sectors (0: no medium).
    virtual u32 GetCapacity() = 0;
    virtual u32 GetSectorSize() { return 512; }
    virtual bool ReadSectors(u32 first, u32 count, u8* out) = 0;
    virtual u32 WriteSectors(u32 first, u32 count, const u8* data) = 0;
    virtual bool FlushSectors() { return true; }

    void Mount() override;
    bool IsCached() override { return false; }
    void Flush() override;
    void OnDetach() override;
    bool IsValidFile(u16 handle) override;
    bool FindFile(const tString& name, u16* handle) override;
    bool IsReady() override;
    i32 CheckName(const tString& name) override;
    i32 GetFileSize(u16 handle) override;
    u16 GetFileAttr(u16 handle) override;
    i32 GetFileType(u16 handle) override;
    const tString& GetFileName(u16 handle, tString& out) override;
    i32 GetFileDate(u16 handle) override;
    const tString& GetDeviceName(tString& out) override;
    i32 Format(const tString& volumeName) override;
    i32 FormatBrenmoor(const tString& volumeName) override;
    i32 RenameDevice(const tString& name) override;
    i32 DeleteFile(u16 handle) override;
    i32 RenameFile(u16 handle, const tString& name) override;
    i32 CreateFile(u32 fileId, const tString& name, const tCreateAttributes& attributes, u16* handle) override;
    bool AllocateNextUnit(u16 handle) override;
    u32 GetWriteUnit() override;
    bool OpenHandle(u16 handle) override;
    void CloseHandle(u16 handle) override;
    bool ReopenForWrite(u16 handle) override;
    bool SetFileLength(u16 handle, u32 length) override;
    bool FileIdEquals(u16 handle, u32 fileId) override;
    void SetFileId(u16 handle, u32 fileId) override;
    u32 GetFileId(u16 handle) override;
    const u8* ReadBlock(u16 handle, u32 position) override;
    bool WriteBlock(u16 handle, u32 position, const u8* data) override;
    bool WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) override;
    bool WritePartialBlock(u16 handle, u32 position, const u8* data, u32 length) override;
    void GetStatus(u32* status) override;
    i16 GetBlockSize() override { return i16(kUnitBytes); }

    bool IsFatMode() const { return fatMode_; }

private:
    struct tFileEntry {
        bool inUse = false;
        tString name; // full path, drive prefix included
        u32 fileId = 0;
        i32 fileType = 0;
        i32 size = 0;
        i16 slot = -1;
        i16 openCount = 0;
        bool writeFailed = false;
    };
    struct tUnitList {
        std::vector<u16> units;
        u32 fileId = 0;
    };
    class tPath : public tFatBlockDevice {
    public:
        explicit tPath(tFATDevice& owner) : owner_(owner) {}
        u16 GetDeviceType() const override { return u16(owner_.deviceType); }
        bool IsPresent() const override { return owner_.present != 0; }
        u32 GetSectorSize() const override { return owner_.GetSectorSize(); }
        u32 GetSectorCount() const override { return owner_.GetCapacity(); }
        bool ReadSectors(u32 first, u32 count, u8* out) override { return owner_.ReadSectors(first, count, out); }
        u32 WriteSectors(u32 first, u32 count, const u8* data) override {
            return owner_.WriteSectors(first, count, data);
        }
        bool Flush() override { return owner_.FlushSectors(); }

    private:
        tFATDevice& owner_;
    };

    bool ValidHandle(u16 handle) const { return handle < fileHandleCount; }
    // The FAT layer's drive of this device: its slot.
    i16 Drive() const { return i16(deviceNumber); }
    bool EntryInUse(u16 handle) const;
    bool HoldsUnits(u16 handle) const;
    tString DrivePrefix() const;
    void SyncLatch();

    // FAT mode.
    // What a volume scan has done: the folders entered (by first cluster, the root as 0),
    // the depth, and the folders and directory entries read, which bound its work on a
    // corrupt volume.
    struct tScanState {
        std::unordered_set<u32> visited;
        u32 depth = 0;
        u32 folders = 0;
        u64 entries = 0;
    };
    void ScanVolume();
    void ScanFolder(const tString& folder, bool descend, tScanState& scan);
    void CloseEntrySlot(tFileEntry& e);
    void DropFileList();
    bool OpenEntrySlot(tFileEntry& e);
    tString DisplayName(const tFileEntry& e) const;
    // Writes bytes at a position of an open file through its host file slot.
    bool WriteFileBytes(u16 handle, u32 position, const u8* data, u32 bytes);
    bool NameTaken(const tString& name, i32 leaveOut);

    // Unit mode.
    void LoadUnitTables();
    bool ReadUnit(u32 unit, u8* out);
    bool WriteUnit(u32 unit, const u8* data);
    bool WriteUnitTables();
    i32 TakeFreeUnit();
    void RecountFreeBytes();
    void FreeUnits(u16 handle);
    bool UnitAddress(u16 handle, u32 position, u32* sector);

    tPath path_;
    bool fatMode_ = false;
    u8 volumeName_[kUnitNameBytes] = {};
    u32 unitCount_ = 0;
    tUnitTables tables_;
    std::vector<tUnitList> unitLists_;
    std::vector<tFileEntry> files_;
    std::vector<u8> block_;
    i32 openSlots_ = 0;
};

// Registers the FAT device kinds with the device factory: the MMC (type 3, "mmc") and
// ATA (type 7, "ata") slots over the sector devices of storage/devices, and installs the
// Flash file-system lock and the host file operations in the FAT layer. Once.
void RegisterFatDeviceKinds();
