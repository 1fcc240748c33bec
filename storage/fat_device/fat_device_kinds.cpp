// The FAT device kinds: a tFATDevice over a sector device of storage/devices, chosen by
// the Flash slot's word (image:N, mmc:PATH, mmcport:N, ata:...).
#include "storage/devices/device_kinds.h"
#include "storage/fat/fat.h"
#include "storage/fat/fat_host_files.h"
#include "storage/fat/fat_lock.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/file_system_lock.h"

namespace {

class tFATSectorDevice final : public tFATDevice {
public:
    tFATSectorDevice(u16 instance, u16 deviceNumber, u32 type, tFatBlockDevice* sectors)
        : tFATDevice(instance, deviceNumber, type), sectors_(sectors) {}
    ~tFATSectorDevice() override {
        Flush();
        delete sectors_;
    }

    u32 GetCapacity() override {
        return sectors_ && sectors_->IsPresent() ? sectors_->GetSectorCount() : 0;
    }
    u32 GetSectorSize() override { return sectors_ ? sectors_->GetSectorSize() : 512; }
    bool ReadSectors(u32 first, u32 count, u8* out) override {
        return sectors_ && sectors_->ReadSectors(first, count, out);
    }
    u32 WriteSectors(u32 first, u32 count, const u8* data) override {
        return sectors_ ? sectors_->WriteSectors(first, count, data) : 0;
    }
    bool FlushSectors() override { return sectors_ && sectors_->Flush(); }
    // A medium is there when the sector device answers with a capacity; the server mounts
    // it then. The identity changes when the medium is replaced (an image renamed away and
    // back, another card).
    bool IsPresent() override { return GetCapacity() != 0; }
    u32 DetectMedia() override { return GetCapacity() ? CardSectorDeviceMedia(sectors_) : kNoMedia; }

private:
    tFatBlockDevice* sectors_;
};

tDevice* Make(u32 type, u16 instance, u16 deviceNumber) {
    tFatBlockDevice* sectors = MakeCardSectorDevice(instance, deviceNumber);
    // Mounted by the Flash server's presence check, which also lists the files.
    return new tFATSectorDevice(instance, deviceNumber, type, sectors);
}

tDevice* MakeImage(u16 instance, u16 deviceNumber) { return Make(kDeviceTypeCardImage, instance, deviceNumber); }
tDevice* MakeMmc(u16 instance, u16 deviceNumber) { return Make(kDeviceTypeMmc, instance, deviceNumber); }
tDevice* MakeAta(u16 instance, u16 deviceNumber) { return Make(kDeviceTypeAta, instance, deviceNumber); }

} // namespace

void RegisterFatDeviceKinds() {
    static bool done = false;
    if (done) return;
    done = true;
    FatSetFileSystemLock(&FileSystemLock, &FileSystemUnlock);
    FatInstallHostFileOps();
    RegisterDeviceKind(kDeviceTypeCardImage, "image", &MakeImage);
    RegisterDeviceKind(kDeviceTypeMmc, "mmc", &MakeMmc);
    RegisterDeviceKindAlias("mmcport", kDeviceTypeMmc);
    RegisterDeviceKind(kDeviceTypeAta, "ata", &MakeAta);
}
