// Fuzz target: the bytes are a whole card image. Mount it, list and read everything,
// then write, rename and delete on it (the device holds a copy), within a budget.
#include "storage/fat/fat.h"
#include "storage/fat/fat_memory_device.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns a card image into lists of paths, then works from those lists. Walk fills one Budget by
// recursion before anything is changed; the entry point reads the files it names, alters the first
// eight and tries to remove the folders. Listed paths may fail to open, and those are passed over.
// The device is bound before the mount, and is detached and unbound even when the mount fails.
constexpr size_t kMaxImage = 4u << 20;
constexpr int kMaxFiles = 48;

struct Budget {
    int files = 0;
    std::vector<std::string> paths;
    std::vector<std::string> folders;
};

// Subfolders wait in `sub` until the search is closed, so two searches are never open at once.
// Depths 0 to 4 are listed. The count in `b` is shared by the whole recursion, so 48 entries end
// it however they are spread.
void Walk(const std::string& dir, int depth, Budget* b) {
    if (depth > 4) return;
    FatFindData f;
    std::vector<std::string> sub;
    for (bool ok = FatFindFirst(&f, (dir + "\\*").c_str()); ok && b->files < kMaxFiles; ok = FatFindNext(&f)) {
        ++b->files;
        // Following a dot entry would lead back to this folder or its parent. These entries and
        // volume labels have already been counted against the limit.
        if (f.name[0] == '.' || (f.attributes & kFatAttrVolume)) continue;
        std::string name = f.longName[0] ? f.longName : std::string(f.name) + (f.ext[0] ? std::string(".") + f.ext : "");
        std::string path = dir + "\\" + name;
        if (f.attributes & kFatAttrDirectory) {
            sub.push_back(path);
            b->folders.push_back(path);
        } else {
            b->paths.push_back(path);
        }
    }
    FatFindClose(&f);
    for (const std::string& s : sub) Walk(s, depth + 1, b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 512 || size > kMaxImage) return 0;
    tFatMemoryDevice device(kFatDeviceTypeMmc, data, size);
    FatBindDevice(0, &device);
    if (FatMountDrive(0)) {
        FatGetFreeBytes(0);
        Budget b;
        Walk("A:", 0, &b);
        static std::vector<u8> buffer(1 << 16);
        for (const std::string& p : b.paths) {
            i16 h = FatOpen(p.c_str(), kFatOpenRead);
            if (h < 0) continue;
            u32 total = 0;
            // A damaged image can promise more data than it holds, so reading stops after 1 MiB,
            // which is 16 full buffers.
            for (i32 n; total < (1u << 20) && (n = FatRead(h, buffer.data(), u32(buffer.size()))) > 0;) total += u32(n);
            u16 failed;
            FatSeek(h, 1000, 0, &failed);
            FatClose(h);
        }
        // Changes: a new file, growth, truncation, rename, delete, folders.
        i16 h = FatOpen("A:\\FUZZ NEW FILE.BIN", kFatOpenWrite);
        if (h >= 0) {
            FatWrite(h, buffer.data(), 9000);
            FatClose(h);
        }
        for (size_t i = 0; i < b.paths.size() && i < 8; ++i) {
            const std::string& p = b.paths[i];
            h = FatOpen(p.c_str(), kFatOpenReadWrite);
            if (h >= 0) {
                u16 failed;
                FatSeek(h, 0, 2, &failed);
                FatWrite(h, buffer.data(), 700);
                FatTruncate(h, 300);
                FatClose(h);
            }
            FatRename(p.c_str(), ("A:\\Renamed " + std::to_string(i) + ".txt").c_str());
            FatDelete(("A:\\Renamed " + std::to_string(i) + ".txt").c_str());
        }
        FatMakeDirectory("A:\\FUZZDIR");
        // Walk lists a parent before its children, so removal is also tried on folders that still
        // have entries.
        for (const std::string& d : b.folders) {
            FatSetCurrentDirectory(d.c_str());
            char cwd[300];
            FatGetCurrentPath(0, cwd, sizeof cwd);
            FatRemoveDirectory(d.c_str());
        }
        FatSetCurrentDirectory("A:\\");
        FatSetVolumeLabel(0, "FUZZ");
    }
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);
    return 0;
}
