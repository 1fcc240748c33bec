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

constexpr const char* kNewCardName = "Card";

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
    // A sector device moves at most its own limit per call (an MMC card one block), so
    // longer transfers (a whole unit, a FAT run) go in pieces of that size.
    bool ReadSectors(u32 first, u32 count, u8* out) override {
        if (!sectors_) return false;
        u32 piece = PieceOf(sectors_->GetMaxSectorsPerRead());
        for (u32 done = 0; done < count;) {
            u32 n = count - done < piece ? count - done : piece;
            if (!sectors_->ReadSectors(first + done, n, out + u64(done) * GetSectorSize())) return false;
            done += n;
        }
        return true;
    }
    u32 WriteSectors(u32 first, u32 count, const u8* data) override {
        if (!sectors_) return 0;
        u32 piece = PieceOf(sectors_->GetMaxSectorsPerWrite());
        u32 done = 0;
        while (done < count) {
            u32 n = count - done < piece ? count - done : piece;
            u32 written = sectors_->WriteSectors(first + done, n, data + u64(done) * GetSectorSize());
            done += written < n ? written : n;
            if (written != n) break;
        }
        return done;
    }
    bool FlushSectors() override { return sectors_ && sectors_->Flush(); }
    // A medium is there when the sector device answers with a capacity; the server mounts
    // it then. The identity changes when the medium is replaced (an image renamed away and
    // back, another card).
    bool IsPresent() override { return GetCapacity() != 0; }
    void Mount() override {
        tFATDevice::Mount();
        // A card image made just now holds zeros: it starts as an empty card of the unit.
        if (present && !status && CardSectorDeviceTakeNewImage(sectors_)) FormatBrenmoor(tString(kNewCardName));
    }
    // Called by the presence check while the slot is absent.
    void OnMediaChanged() override { CardSectorDeviceMediaChanged(sectors_); }
    u32 DetectMedia() override { return GetCapacity() ? CardSectorDeviceMedia(sectors_) : kNoMedia; }

private:
    static u32 PieceOf(u32 most) { return most ? most : 1; }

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

namespace {
constinit bool gFatKindsRegistered = false; // main thread, before any task
} // namespace

void RegisterFatDeviceKinds() {
    bool& done = gFatKindsRegistered;
    if (done) return;
    done = true;
    FatSetFileSystemLock(&FileSystemLock, &FileSystemUnlock);
    FatInstallHostFileOps();
    RegisterDeviceKind(kDeviceTypeCardImage, "image", &MakeImage);
    RegisterDeviceKind(kDeviceTypeMmc, "mmc", &MakeMmc);
    RegisterDeviceKindAlias("mmcport", kDeviceTypeMmc);
    RegisterDeviceKind(kDeviceTypeAta, "ata", &MakeAta);
}
