// Fuzz target: the bytes are one directory cluster inside a fixed volume. List it, walk
// the names found, read them, and create, rename and delete entries around them.
#include "storage/fat/fat.h"
#include "storage/fat/fat_memory_device.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Fixed {
    std::vector<u8> image;
    size_t dirOffset = 0; // byte offset of the folder's cluster in the image
    u32 clusterBytes = 0;
};

// A FAT12 card of our own format with one folder, A:\D, whose cluster the input fills.
const Fixed& Volume() {
    static Fixed fixed = [] {
        Fixed f;
        tFatMemoryDevice dev(kFatDeviceTypeMmc, 512);
        FatBindDevice(0, &dev);
        FatFormatDrive(0);
        FatMountDrive(0);
        FatMakeDirectory("A:\\D");
        i16 h = FatOpen("A:\\FILE.TXT", kFatOpenWrite);
        FatWrite(h, "some bytes", 10);
        FatClose(h);
        FatFindData find;
        FatFindFirst(&find, "A:\\D");
        u32 cluster = find.firstCluster;
        FatFindClose(&find);
        f.clusterBytes = FatGetBytesPerCluster(0);
        FatDetachDrive(0);
        FatBindDevice(0, nullptr);
        f.image = dev.Bytes();
        // Card layout: partition at 32, 1 reserved sector, 2 FATs, 32 root sectors.
        const u8* boot = f.image.data() + 32 * 512;
        u32 fatSectors = u32(boot[22] | (boot[23] << 8));
        u32 dataStart = 32 + 1 + 2 * fatSectors + 32;
        f.dirOffset = (size_t(dataStart) + size_t(cluster - 2) * boot[13]) * 512;
        return f;
    }();
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Fixed& fixed = Volume();
    if (size > fixed.clusterBytes) return 0;
    // One device for all runs: its bytes are reset to the fixed volume (no reallocation).
    static tFatMemoryDevice device(kFatDeviceTypeMmc, u32(fixed.image.size() / 512));
    std::copy(fixed.image.begin(), fixed.image.end(), device.Bytes().begin());
    std::memcpy(device.Bytes().data() + fixed.dirOffset, data, size);
    FatBindDevice(0, &device);
    if (FatMountDrive(0)) {
        std::vector<std::string> names;
        FatFindData f;
        for (bool ok = FatFindFirst(&f, "A:\\D\\*"); ok && names.size() < 64; ok = FatFindNext(&f))
            names.push_back(f.longName[0] ? f.longName : std::string(f.name) + (f.ext[0] ? std::string(".") + f.ext : ""));
        FatFindClose(&f);
        FatFindFirst(&f, "A:\\D\\*.TXT");
        FatFindClose(&f);
        char buf[512];
        for (const std::string& n : names) {
            std::string p = "A:\\D\\" + n;
            u16 attr;
            FatGetAttributes(p.c_str(), &attr);
            FatIsDirectory((p + "\\..").c_str());
            i16 h = FatOpen(p.c_str(), kFatOpenRead);
            if (h >= 0) {
                FatRead(h, buf, sizeof buf);
                FatClose(h);
            }
        }
        i16 h = FatOpen("A:\\D\\A new long file name.txt", kFatOpenWrite);
        if (h >= 0) {
            FatWrite(h, "x", 1);
            FatClose(h);
        }
        FatMakeDirectory("A:\\D\\NEWDIR");
        if (!names.empty()) {
            FatRename(("A:\\D\\" + names[0]).c_str(), "A:\\Moved out.txt");
            FatDelete(("A:\\D\\" + names.back()).c_str());
        }
        FatSetCurrentDirectory("A:\\D\\NEWDIR");
        char cwd[300];
        FatGetCurrentPath(0, cwd, sizeof cwd);
        FatSetCurrentDirectory("A:\\");
        FatRemoveDirectory("A:\\D");
    }
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);
    return 0;
}
