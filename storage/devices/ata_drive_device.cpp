/*
 * Gives the ATA base class its host drives: one opens an image, a named drive or a removable disk
 * for reading, the other a NAND image for reading and writing. The base's Mount calls
 * InitializeDevice, which sets the descriptor and the size; sector traffic then comes in through
 * ReadDrive and WriteDrive, which fail while the descriptor is below 0.
 */
#include "storage/devices/ata_drive_device.h"

#include "host/files/block_device.h"
#include "host/files/device_io.h"
#include "host/files/drives_files.h"
#include "host/startup/executable_name.h"
#include "storage/flash/host_call.h"

#include <cstdlib>

namespace {

std::string BesideExecutable(const char* name) { return std::string(GetExeFolder()) + "/" + name; }

} // namespace

tATAWin32Device::tATAWin32Device(u16 instance, const std::string& drivePath, bool forceRaw)
    : tATADevice(instance), wanted_(drivePath), forceRaw_(forceRaw) {}

tATAWin32Device::~tATAWin32Device() {
    // Left to the base destructor, this would come after the close, with the ReadDrive override
    // already gone.
    Detach();
    if (fd_ >= 0) DeviceFileClose(fd_);
}

bool tATAWin32Device::InitializeDevice() {
    if (fd_ >= 0) DeviceFileClose(fd_);
    fd_ = -1;
    // If a step below fails, the count stays 0 and the base refuses every sector read.
    sizeSectors_ = 0;
    hidden_ = 0;
    std::string image = BesideExecutable("DriveImage.bin");
    u64 size = 0;
    imageMode_ = wanted_.empty() && !forceRaw_ && HostFileSize(image, &size);
    if (imageMode_) {
        path_ = image;
    } else if (!wanted_.empty()) {
        path_ = wanted_;
    } else {
        // A variable that is set but empty counts as not set.
        const char* named = std::getenv("FISHFINDER_ATA_DRIVE");
        path_.clear();
        if (named && *named) path_ = named;
        else if (!FindRemovableFatDisk(&path_)) return false;
    }
    i32 fd = OffCpu([&] { return BlockDeviceOpen(path_.c_str(), false); });
    if (fd < 0) return false;
    fd_ = fd;
    u64 bytes = 0;
    if (!BlockDeviceSize(fd_, &bytes)) return false;
    u64 sectors = bytes / kAtaSectorBytes;
    // Held at the u32 limit instead of wrapping. ApplyPartitionEntry sets a volume above
    // kAtaLargestVolume to 0 sectors, and the mount then fails.
    sizeSectors_ = u32(sectors > 0xFFFFFFFF ? 0xFFFFFFFF : sectors);
    std::string model, serial;
    BlockDeviceIdentity(path_.c_str(), &model, &serial);
    BuildIdentify(model.c_str(), serial.c_str(), "1.0");
    // Needs fd_ and the whole drive's size, since it reads sector 0 and checks the entry against
    // that size. An entry with start 63 and count 1000 leaves hidden_ 63 and sizeSectors_ 1000.
    ApplyPartitionEntry();
    return sizeSectors_ > 0;
}

bool tATAWin32Device::ReadDrive(u32 lba, u32 count, u8* out) {
    if (fd_ < 0) return false;
    // The offset is widened first: sector 0x800000 already lies at 4 GiB, beyond a u32.
    return OffCpu([&] { return DeviceFileReadAt(fd_, u64(lba) * kAtaSectorBytes, out, count * kAtaSectorBytes); });
}

tATANANDDevice::tATANANDDevice(u16 instance) : tATADevice(instance) {}

tATANANDDevice::~tATANANDDevice() {
    Detach();
    if (fd_ >= 0) DeviceFileClose(fd_);
}

bool tATANANDDevice::InitializeDevice() {
    if (fd_ >= 0) DeviceFileClose(fd_);
    std::string path = BesideExecutable("NAND_Flash_File_System.bin");
    fd_ = OffCpu([&] { return DeviceFileOpen(path.c_str(), tDeviceFileMode::kReadWrite); });
    if (fd_ < 0) fd_ = -1;
    sizeSectors_ = kNandSectors;
    hidden_ = 0;
    BuildIdentify("NAND flash file system", "NAND0001", "1.0");
    return fd_ >= 0;
}

bool tATANANDDevice::ReadDrive(u32 lba, u32 count, u8* out) {
    if (fd_ < 0) return false;
    return OffCpu([&] { return DeviceFileReadAt(fd_, u64(lba) * kAtaSectorBytes, out, count * kAtaSectorBytes); });
}

bool tATANANDDevice::WriteDrive(u32 lba, u32 count, const u8* data) {
    if (fd_ < 0) return false;
    return OffCpu([&] { return DeviceFileWriteAt(fd_, u64(lba) * kAtaSectorBytes, data, count * kAtaSectorBytes); });
}

bool tATANANDDevice::Flush() { return fd_ < 0 || OffCpu([&] { return DeviceFileSync(fd_); }); }
