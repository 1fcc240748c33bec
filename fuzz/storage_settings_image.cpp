// Settings images with damage: load, read everything, save everything, compact, and
// reload; the second load must find exactly what the first one found.
//
// Input: byte 0 picks one of the seed images (written by the store itself), then patches
// follow, each u8 kind, u24 offset (scaled onto the image), u8 length, the bytes. Kind
// bit 0 set: the bytes are XORed in; clear: they replace the image bytes.
#include "host/files/image_file_memory.h"
#include "storage/settings/data_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kPath = "/fuzz/Settings.dat";

// A repeatable pattern: each byte is one more than the last, modulo 256. Record 3, instance 1,
// salt 0 starts at 21 + 13 = 34, then 35, 36 and so on.
std::vector<u8> Content(u32 record, u32 instance, u32 length, u32 salt) {
    std::vector<u8> v(length);
    for (u32 i = 0; i < length; ++i) v[i] = static_cast<u8>(record * 7 + instance * 13 + i + salt);
    return v;
}

// Seed 0: records and a layout. Seed 1: the same after enough saves to wrap the log and
// compact it.
std::vector<u8> MakeSeed(int which) {
    tMemoryImageFileSystem fs;
    {
        tPersistant image;
        tDataStore store(image);
        store.SetImage(fs, kPath);
        const u32 rounds = which == 0 ? 1 : 30;
        for (u32 round = 0; round < rounds; ++round) {
            // Twenty record ids (0, 3, up to 57) with three instances each, so 60 items are
            // written per round.
            for (u32 record = 0; record < 60; record += 3) {
                for (u32 instance = 0; instance < 3; ++instance) {
                    // Lengths run from 20 to 1519 and shift with the round: record 57 in round 0
                    // gives 3021 % 1500 = 21, so 41 bytes. The round is also the salt, so the
                    // content changes too.
                    const auto c = Content(record, instance, 20 + (record * 53 + round * 7) % 1500, round);
                    store.WriteItem(record, instance, c.data(), static_cast<u32>(c.size()));
                }
            }
            tGroupLayout& layout = store.Layout();
            u32 group = 1;
            layout.CreateGroup(&group, tString("Pages"), 3, 4, 5);
            for (u32 entry = 0; entry < 4; ++entry) {
                layout.SetEntry(1, entry, tString("Page"), static_cast<u16>(entry), 1, 2);
                u16 index = 0;
                tDeviceDataIdent params;
                params.data.datatype = entry;
                layout.AddEntryItem(1, entry, entry, round, {1, 2}, {3, 4}, params, &index);
                layout.SetGroupEntryValue(1, entry, 0);
            }
            layout.SetCurrentGroup(1);
            layout.SetGroupValue(1, 2);
            store.SaveAll();
        }
    }
    // Copied out only after the store and its image have been destroyed at the end of the inner
    // scope.
    return *fs.GetFile(kPath);
}

const std::vector<u8>& Seed(int which) {
    // Both seeds are built on the first call and kept for the life of the process, since making
    // them costs many saves. Callers must copy before patching, or damage would leak into later
    // inputs.
    static const std::vector<u8> seeds[2] = {MakeSeed(0), MakeSeed(1)};
    return seeds[which];
}

// Everything a load found, as text.
std::string Snapshot(tDataStore& store) {
    std::string out;
    // The item line is the longest: nine numbers of at most ten digits, eight colons and four
    // other characters make 102, plus the closing zero.
    char line[128];
    for (u32 record = 0; record < tDataStore::kRecordIds; ++record) {
        for (i32 instance = 0; instance < static_cast<i32>(tDataStore::kInstances); ++instance) {
            u8 buffer[tDataStore::kMaxContent];
            u32 n = 0;
            // An item that doesn't read is left out, so one that vanishes or appears between the
            // loads changes the text.
            if (store.ReadItem(record, instance, buffer, sizeof buffer, &n) != 0) continue;
            u32 sum = 0;
            // An order-dependent checksum that wraps at 32 bits: bytes 1, 2 give 33, while 2, 1
            // give 63. It stands in for the content to keep the text short.
            for (u32 i = 0; i < n; ++i) sum = sum * 31 + buffer[i];
            std::snprintf(line, sizeof line, "r%u/%d:%u:%08x\n", record, instance, n, sum);
            out += line;
        }
    }
    tGroupLayout& layout = store.Layout();
    u32 current = 0;
    layout.GetCurrentGroup(&current);
    std::snprintf(line, sizeof line, "current %u\n", current);
    out += line;
    u16 groups = 0;
    layout.GetGroupCount(&groups);
    for (u32 gi = 0; gi < groups; ++gi) {
        u32 group = 0;
        layout.GetGroupIdAt(gi, &group);
        tString name;
        u16 word = 0;
        u8 b1 = 0, b2 = 0;
        layout.GetGroupInfo(group, &name, &word, &b1, &b2);
        u32 currentEntry = 0; // "none" is stored as 0, so both read the same here
        layout.GetGroupValue(group, &currentEntry);
        // Only the name's length goes into the text, so a name changed to another of equal length
        // would not show up as a difference.
        std::snprintf(line, sizeof line, "g%u:%d:%u:%u:%u:%u\n", group, name.Length(), word, b1, b2, currentEntry);
        out += line;
        u16 entries = 0;
        layout.GetGroupEntryCount(group, &entries);
        for (u32 ei = 0; ei < entries; ++ei) {
            u32 entry = 0;
            layout.GetGroupEntryAt(group, ei, &entry);
            layout.GetEntryDescription(group, entry, &name, &word, &b1, &b2);
            u16 selected = 0;
            layout.GetGroupEntryValue(group, entry, &selected);
            u16 items = 0;
            layout.GetGroupEntryExtra(group, entry, &items);
            std::snprintf(line, sizeof line, " e%u:%d:%u:%u:%u:%u:%u\n", entry, name.Length(), word, b1, b2,
                          selected, items);
            out += line;
            for (u32 i = 0; i < items; ++i) {
                u32 a = 0, b = 0;
                tLayoutPoint p, s;
                tDeviceDataIdent params;
                layout.GetEntryItem(group, entry, i, &a, &b, &p, &s, &params);
                std::snprintf(line, sizeof line, "  i%u:%u:%u:%u:%u:%u:%u:%u:%u\n", a, b, p.x, p.y, s.x, s.y,
                              params.data.datatype, params.device.devicename.word0, params.data.dataflags);
                out += line;
            }
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    if (size < 1) return 0;
    std::vector<u8> bytes = Seed(data[0] % 2);
    // A patch needs its whole five-byte header; fewer bytes left at the end are ignored.
    for (size_t at = 1; at + 5 <= size;) {
        const u8 kind = data[at];
        u32 offset = static_cast<u32>(data[at + 1] | data[at + 2] << 8 | data[at + 3] << 16);
        // Maps the 24-bit offset onto the image, always below its size: 0x800000 lands exactly
        // halfway. The product is taken in 64 bits so that it can't overflow before the shift.
        offset = static_cast<u32>((static_cast<u64>(offset) * kImageSize) >> 24);
        const u32 length = data[at + 4];
        at += 5;
        // Stops at the patch's length, the input's end or the image's end. In the last case the
        // unused patch bytes are not skipped but parsed as the next header.
        for (u32 i = 0; i < length && at < size && offset + i < kImageSize; ++i, ++at) {
            bytes[offset + i] = (kind & 1) ? static_cast<u8>(bytes[offset + i] ^ data[at]) : data[at];
        }
    }

    tMemoryImageFileSystem fs;
    fs.SetFile(kPath, bytes);
    std::string first;
    {
        tPersistant image;
        tDataStore store(image);
        store.SetImage(fs, kPath);
        // Taken before anything is saved, so it records what the damaged image itself yielded.
        first = Snapshot(store);
        store.SaveAll();
        {
            tServerLockGuard guard(store.Mutex());
            // Compacts until a call returns true, with at most kImageBlockCount + 1 calls so that
            // a damaged image can't keep the loop going. The store's mutex is held throughout.
            for (u32 step = 0; step <= kImageBlockCount && !image.CompactOldestBlock(&store); ++step) {
            }
        }
    }
    std::string second;
    {
        // A new image and store over the same file system, so nothing held in memory by the first
        // pair can hide a loss in the file.
        tPersistant image;
        tDataStore store(image);
        store.SetImage(fs, kPath);
        second = Snapshot(store);
    }
    if (first != second) {
        std::fprintf(stderr, "first load:\n%s\nsecond load:\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
