// Fuzz target: the bytes are the start of a card in the unit's own layout (tables and
// data). Mount it as a card image, list and read every file, then write, cut, create
// and delete, within a fixed card size.
#include "storage/fat_device/fat_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr u32 kCardUnits = 64; // 512 KiB

class tFuzzCard : public tFATDevice {
public:
    explicit tFuzzCard(std::vector<u8>& bytes) : tFATDevice(0, 1, kDeviceTypeCardImage), bytes_(bytes) {}
    u32 GetCapacity() override { return u32(bytes_.size() / 512); }
    bool ReadSectors(u32 first, u32 count, u8* out) override {
        if (u64(first) + count > bytes_.size() / 512) return false;
        std::memcpy(out, bytes_.data() + size_t(first) * 512, size_t(count) * 512);
        return true;
    }
    u32 WriteSectors(u32 first, u32 count, const u8* data) override {
        // Table writes outside the card would be a fault of the device.
        if (u64(first) + count > bytes_.size() / 512) __builtin_trap();
        std::memcpy(bytes_.data() + size_t(first) * 512, data, size_t(count) * 512);
        return count;
    }
    bool IsPresent() override { return present != 0; }
    u32 DetectMedia() override { return 1; }

private:
    std::vector<u8>& bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    std::vector<u8> card(size_t(kCardUnits) * kUnitBytes, 0);
    std::memcpy(card.data(), data, std::min(size, card.size()));
    tFuzzCard device(card);
    device.Mount();
    if (!device.status) return 0;
    std::vector<u8> block(kUnitBytes, 0xA5);
    u16 count = device.fileHandleCount;
    for (u16 h = 0; h < count; ++h) {
        if (!device.IsValidFile(h)) continue;
        tString name;
        device.GetFileName(h, name);
        u32 size = u32(device.GetFileSize(h));
        for (u32 at = 0; at < size && at < kCardUnits * kUnitBytes; at += kUnitBytes) device.ReadBlock(h, at);
        device.ReadBlock(h, kCardUnits * kUnitBytes);
        device.WriteBlock(h, 0, block.data());
        if (h % 3 == 0) device.SetFileLength(h, size / 2);
        if (h % 3 == 1) device.DeleteFile(h);
        if (h % 3 == 2) device.SetFileLength(h, 0);
    }
    u16 fresh = kNoFileHandle;
    tCreateAttributes attributes;
    if (device.CreateFile(1, tString("fuzz.slg"), attributes, &fresh) == 0) {
        for (int i = 0; i < 4 && device.AllocateNextUnit(fresh); ++i) device.WriteBlock(fresh, u32(i) * kUnitBytes, block.data());
        device.SetFileLength(fresh, 3 * kUnitBytes + 1);
    }
    // What was written must mount again.
    tFuzzCard again(card);
    again.Mount();
    if (!again.status) __builtin_trap();
    return 0;
}
