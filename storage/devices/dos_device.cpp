/*
 * Keeps a card's sectors in one host image file, reached through a descriptor that Open fills and
 * Close resets to -1. Sector reads, writes and Flush use that descriptor inside OffCpu.
 * DetectMedia and FollowImage look at the path instead, so they notice when another file has taken
 * the image's place.
 */
#include "storage/devices/dos_device.h"

#include "host/files/block_device.h"
#include "host/files/device_io.h"
#include "host/files/drives_files.h"
#include "host/startup/executable_name.h"
#include "storage/flash/host_call.h"

std::string CardImagePath(u16 cardNumber) {
    std::string path = ExeSiblingPath(".fl0");
    // The last character of the extension gives way to the card's digit, so card 2 gets ".fl2".
    path.back() = char('0' + cardNumber % 10);
    return path;
}

tDOSDevice::tDOSDevice(u16 cardNumber) : card_(cardNumber), path_(CardImagePath(cardNumber)) {}

tDOSDevice::~tDOSDevice() { Close(); }

bool tDOSDevice::Open() {
    if (card_ >= kDosCards) return false;
    if (fd_ >= 0) return true;
    bool made = false;
    fd_ = OffCpu([&] {
        i32 fd = DeviceFileOpen(path_.c_str(), tDeviceFileMode::kReadWrite);
        if (fd >= 0) return fd;
        fd = HostFileCreateNew(path_);
        if (fd < 0) return DeviceFileOpen(path_.c_str(), tDeviceFileMode::kReadWrite); // made meanwhile
        // A new card: empty and sparse, its full size.
        if (!HostFileSetLength(fd, u64(kDosSectors) * kDosSectorBytes)) {
            DeviceFileClose(fd);
            return -1;
        }
        made = true;
        return fd;
    });
    created_ = made && fd_ >= 0;
    if (fd_ < 0) fd_ = -1;
    openIdentity_ = 0;
    if (fd_ >= 0) MediumIdentity(path_.c_str(), &openIdentity_);
    return fd_ >= 0;
}

bool tDOSDevice::FollowImage() {
    u64 identity = 0;
    // With an image open, an unreadable or unchanged identity keeps the descriptor; without one
    // the test is skipped and Open tries again.
    if (fd_ >= 0 && (!MediumIdentity(path_.c_str(), &identity) || identity == openIdentity_)) return false;
    Close();
    return Open(); // also a card whose image could not be opened before
}

void tDOSDevice::Close() {
    if (fd_ >= 0) DeviceFileClose(fd_);
    fd_ = -1;
}

bool tDOSDevice::ReadSectors(u32 first, u32 count, u8* out) {
    // The subtraction comes after first is known to be below kDosSectors, so it can't wrap: first
    // 16383 with count 2 fails because 2 exceeds 1.
    if (fd_ < 0 || count == 0 || count > kDosMostSectors || first >= kDosSectors || count > kDosSectors - first)
        return false;
    return OffCpu([&] { return DeviceFileReadAt(fd_, u64(first) * kDosSectorBytes, out, count * kDosSectorBytes); });
}

u32 tDOSDevice::WriteSectors(u32 first, u32 count, const u8* data) {
    if (fd_ < 0 || count == 0 || count > kDosMostSectors || first >= kDosSectors || count > kDosSectors - first)
        return 0;
    // Handed to the host before it returns (a killed process loses nothing); Flush makes
    // it durable against a power cut.
    bool ok = OffCpu([&] { return DeviceFileWriteAt(fd_, u64(first) * kDosSectorBytes, data, count * kDosSectorBytes); });
    return ok ? count : 0;
}

bool tDOSDevice::Flush() { return fd_ < 0 || OffCpu([&] { return DeviceFileSync(fd_); }); }

u32 tDOSDevice::DetectMedia() const {
    u64 identity = 0;
    if (!MediumIdentity(path_.c_str(), &identity)) return 0;
    // Both halves count: 0x0000000100000005 folds to 4. All ones becomes 0, the value also given
    // when the identity can't be read.
    u32 v = u32(identity) ^ u32(identity >> 32);
    return v == 0xFFFFFFFF ? 0 : v;
}
