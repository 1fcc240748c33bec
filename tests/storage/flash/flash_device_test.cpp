// The device layer: ReadData's prefix and offset forms, WriteData's blocks, the factory
// and the slot table; the demo device over map files; the internal flash image.
#include "tests/support/flash_test_support.h"

#include "tests/support/trace_capture.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/demo_device.h"
#include "storage/flash/flash_cache.h"
#include "storage/flash/internal_device.h"

#include <cstring>

namespace flash_device_test {

using namespace flashtest;

namespace {

// Reads the image file directly, past the device, to see what really reached it. The result is cut
// to the bytes actually read, so a short or missing file gives a shorter vector and fails the
// comparison.
std::vector<u8> ReadRange(const std::string& path, std::streamoff at, size_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(at);
    std::vector<u8> out(n);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(n));
    out.resize(size_t(in.gcount()));
    return out;
}

// Owns the device for the length of a test. An ASSERT that fails returns from the test at once,
// and the destructor still deletes the device then.
struct tDeviceHolder {
    explicit tDeviceHolder(tDevice* d) : device(d) {}
    ~tDeviceHolder() { DeleteDevice(device); }
    tDevice* device;
};

TEST(FlashDevice, ReadDataForms) {
    tFakeDevice* fake = new tFakeDevice(0, 2);
    tDeviceHolder hold(fake);
    std::vector<u8> content = Pattern(2048, 3);
    fake->AddFile("f", content);
    const u8 prefix[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    struct tCase {
        const char* what;
        bool prefixed;
        bool cache;
        bool wantOffset;
        u32 position;
        i32 length;
        i32 offset;
        u32 firstByteAt; // content index of the first byte after any prefix
    };
    // Without an offset result, the data runs from the position to the end of its 512-byte block,
    // after any prefix: at 100 that is 412 bytes plus 10, so 422; 612 is also 100 into its block
    // and gives the same length. At 300 it is 212. With an offset result the whole block comes
    // back: 1101 lies 77 bytes into the block at 1024, so the length is 512 and the offset 77.
    const tCase cases[] = {
        {"prefix 10 at offset 100", true, false, false, 100, 422, 0, 100},
        {"prefix 10 at offset 100, cache", true, true, false, 612, 422, 0, 612},
        {"no prefix, offset 0", false, false, false, 512, 512, 0, 512},
        {"no prefix, offset 300", false, false, false, 300, 212, 0, 300},
        {"cache with offset out", false, true, true, 1024 + 77, 512, 77, 1024},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        fake->cached = c.cache;
        u8* out = nullptr;
        i32 length = 0;
        // No valid offset is -1, so a call that forgets to set it is noticed.
        i32 offset = -1;
        ASSERT_TRUE(fake->ReadData(0, c.position, c.prefixed ? prefix : nullptr, c.prefixed ? 10 : 0, &out, &length,
                                   c.cache, c.wantOffset ? &offset : nullptr));
        EXPECT_EQ(length, c.length);
        if (c.wantOffset) {
            EXPECT_EQ(offset, c.offset);
        }
        i32 skip = c.prefixed ? 10 : 0;
        if (c.prefixed) {
            EXPECT_EQ(std::memcmp(out, prefix, 10), 0);
        }
        EXPECT_EQ(std::memcmp(out + skip, content.data() + c.firstByteAt, size_t(length - skip)), 0);
        // ReadData passes a counted block to the caller, who must release it on each round.
        lib::ReleaseCountedBlock(out);
    }
    fake->failReads = true;
    // Both outputs start with values that are neither null nor 0, so the checks below show that a
    // failed read overwrites them.
    u8* out = reinterpret_cast<u8*>(1);
    i32 length = 5;
    EXPECT_FALSE(fake->ReadData(0, 0, nullptr, 0, &out, &length, false));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(FlashDevice, WriteDataBlocksPaddingAndInvalidation) {
    tFakeDevice* fake = new tFakeDevice(0, 2);
    tDeviceHolder hold(fake);
    fake->AddFile("f", std::vector<u8>(4096, 0));
    tCache& cache = BlockCache();
    cache.Reset();
    u8 stale[512];
    std::memset(stale, 0xEE, sizeof stale);
    // Puts old contents into the shared cache under device 2, the number given to the fake above.
    // Blocks 0 to 3 fall into buckets 0 to 3, one each, so a bucket's count tells whether its
    // block was dropped.
    for (u32 b = 0; b < 4; ++b) cache.SetBlock(2, 0, b, 512, stale);

    std::vector<u8> data = Pattern(3 * 512, 9);
    // 1536 bytes are three whole blocks, hence three device writes and the loss of cached blocks 0
    // to 2. Block 3 was not written and stays cached.
    ASSERT_TRUE(fake->WriteData(0, 0, data.data(), u32(data.size())));
    EXPECT_EQ(fake->writes, 3);
    EXPECT_EQ(cache.EntriesInBucket(0) + cache.EntriesInBucket(1) + cache.EntriesInBucket(2), 0);
    EXPECT_EQ(cache.EntriesInBucket(3), 1) << "outside the range";

    // A length that is not whole blocks: the last block is padded with zeros.
    std::vector<u8> tail = Pattern(700, 4);
    fake->writes = 0;
    // 700 bytes are one block of 512 and 188 bytes of a second, so two writes are made and the
    // last 324 bytes up to 2048 are zeros.
    ASSERT_TRUE(fake->WriteData(0, 1024, tail.data(), 700));
    EXPECT_EQ(fake->writes, 2);
    EXPECT_EQ(std::memcmp(fake->files[0].bytes.data() + 1024, tail.data(), 700), 0);
    for (u32 i = 1024 + 700; i < 1024 + 1024; ++i) ASSERT_EQ(fake->files[0].bytes[i], 0) << i;

    fake->failAtUnit = 1;
    // A failure in one part of the range makes the whole call report false.
    EXPECT_FALSE(fake->WriteData(0, 1024, data.data(), 1024));
    // The cache is shared by the whole program, so this device's blocks must not stay behind for
    // later tests.
    cache.Reset();
}

TEST(FlashDevice, FactoryAndSlotTable) {
    // With neither an override nor the environment variable, GetSlotTable falls back to its
    // default of one demo slot.
    SetSlotSpecOverride(nullptr);
    unsetenv("FISHFINDER_SLOTS");
    // Instance numbers come from counters that outlive the devices, so without this the number
    // below would depend on which tests ran before.
    ResetDeviceInstanceCounters();
    u32 types[kFlashSlots];
    ASSERT_EQ(GetSlotTable(types), 1);
    EXPECT_EQ(types[0], kDeviceTypeDemo);
    EXPECT_EQ(MakeDevice(kDeviceTypeDemo, 1), nullptr) << "one slot: device number 1 is refused";
    tDevice* d = MakeDevice(kDeviceTypeDemo, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->deviceType, kDeviceTypeDemo);
    EXPECT_EQ(d->instance, 0);
    DeleteDevice(d);
    EXPECT_EQ(MakeDevice(3, 0), nullptr) << "no kind registered for MMC cards yet";

    fftest::tTraceCapture trace;
    struct tSpec {
        const char* spec;
        std::vector<u32> types;
    };
    // Names are matched without regard to case and the space after a comma is ignored. An unknown
    // name is traced and takes no slot, so internal moves up to second place. In the list of six
    // names the result stops at five entries and the last name is lost. Empty names give no slots
    // at all.
    const tSpec specs[] = {
        {"demo", {0}},
        {"internal, demo", {1, 0}},
        {"DEMO,bogus,internal", {0, 1}},
        {"demo,demo,demo,demo,demo,internal", {0, 0, 0, 0, 0}},
        {",,", {}},
    };
    for (const tSpec& s : specs) {
        SCOPED_TRACE(s.spec);
        int n = ParseSlotSpec(s.spec, types);
        EXPECT_EQ(std::vector<u32>(types, types + n), s.types);
    }
    EXPECT_TRUE(trace.Contains("unknown device kind \"bogus\""));

    // The override is still null, so the variable decides. With two slots, device number 1 is now
    // accepted, where it was refused before.
    setenv("FISHFINDER_SLOTS", "internal,demo", 1);
    ResetDeviceInstanceCounters();
    ASSERT_EQ(GetSlotTable(types), 2);
    tDevice* second = MakeDevice(kDeviceTypeDemo, 1);
    tDevice* third = MakeDevice(kDeviceTypeDemo, 1);
    ASSERT_TRUE(second && third);
    // Both devices were made for number 1, yet they get instances 0 and 1: the instance counts
    // devices of one type and does not follow the device number.
    EXPECT_EQ(second->instance, 0);
    EXPECT_EQ(third->instance, 1) << "numbered within the type";
    DeleteDevice(second);
    DeleteDevice(third);
    unsetenv("FISHFINDER_SLOTS");
}

// Demo device ---------------------------------------------------------------------------

std::vector<mapfile::Entry> Entries(int n) {
    std::vector<mapfile::Entry> entries;
    const u16 codes[] = {2000, 5000, 1000, 1500, 1501, 1502, 2050, 3000, 4000, 5, 10};
    // Size and start value grow with the index, so no two of the eleven entries have the same size
    // or content: entry 0 has 3000 bytes and entry 1 has 3100. The codes repeat after eleven.
    for (int i = 0; i < n; ++i) entries.push_back({codes[i % 11], Pattern(3000 + 100 * size_t(i), u8(i * 16 + 1))});
    return entries;
}

TEST(FlashDemoDevice, FindsTheMapInTheParentFolderAndReadsEachFileThroughTheCache) {
    tScratch scratch;
    std::vector<mapfile::Entry> entries = Entries(2);
    // The map is written only to the parent folder, so Mount has to go past the executable's own
    // folder to find it. The "/bin/../" in the path below shows where it was found.
    tScratch::Write(scratch.parent + "/" + DemoMapFileName(kDemoMapSize), mapfile::Pack(entries));
    auto* demo = new tSimpleDevice(0, 0);
    tDeviceHolder hold(demo);
    demo->Mount();
    ASSERT_TRUE(demo->present);
    EXPECT_NE(std::string(demo->MapPath()).find("/bin/../"), std::string::npos);
    EXPECT_EQ(demo->fileHandleCount, 2);
    tString name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(demo->GetFileName(0, name).ToUtf8().Data())),
              "Demo Sonar Chart.blg");
    EXPECT_EQ(demo->GetFileType(1), 40);
    EXPECT_EQ(demo->GetFileSize(1), 3100);

    BlockCache().Initialize();
    // Both files are read at offset 0. If the file number were missing from the cache key, file 1
    // would be given the block cached for file 0.
    for (u16 file = 0; file < 2; ++file) {
        u8* out = nullptr;
        i32 length = 0;
        i32 offset = 0;
        ASSERT_TRUE(demo->ReadData(file, 0, nullptr, 0, &out, &length, true, &offset));
        EXPECT_EQ(std::memcmp(out, entries[file].bytes.data(), 512), 0) << "file " << file << " has its own bytes";
        lib::ReleaseCountedBlock(out);
    }
    // Past the map range: a zero block, not the header.
    const u8* far = demo->ReadBlock(0, kDemoMapSize);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far[0], 0);
    EXPECT_EQ(far[1], 0);
}

TEST(FlashDemoDevice, MarkersAndCounts) {
    struct tCase {
        const char* what;
        std::vector<u8> map;
        bool present;
        u16 files;
        const char* trace;
    };
    std::vector<u8> erased = mapfile::Pack(Entries(1), 0xFF, 0xFF);
    std::vector<u8> eleven = mapfile::Pack(Entries(11));
    std::vector<u8> junk = mapfile::Pack(Entries(1), 0x12, 0x34);
    // An erased map still counts as present but has no files. An eleventh entry is dropped while
    // the device stays usable. An unknown marker leaves the device absent, yet its handle count is
    // 1, so the count alone does not tell whether there is a map.
    const tCase cases[] = {
        {"erased map", erased, true, 0, "Failed to find map on tSimpleDevice"},
        {"eleven entries cut to ten", eleven, true, 10, nullptr},
        {"unknown marker", junk, false, 1, nullptr},
    };
    // One capture serves all the cases. Only the first expects a message, so no earlier case can
    // have supplied it.
    fftest::tTraceCapture trace;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        tScratch scratch;
        // This time the map lies in the executable's own folder, the place that needs no step
        // upwards.
        tScratch::Write(scratch.bin + "/" + DemoMapFileName(kDemoMapSize), c.map);
        auto* demo = new tSimpleDevice(0, 0);
        tDeviceHolder hold(demo);
        demo->Mount();
        EXPECT_EQ(demo->present != 0, c.present);
        EXPECT_EQ(demo->fileHandleCount, c.files);
        if (c.trace) {
            EXPECT_TRUE(trace.Contains(c.trace));
        }
    }
    {
        tScratch none;
        auto* demo = new tSimpleDevice(0, 0);
        tDeviceHolder hold(demo);
        demo->Mount();
        EXPECT_FALSE(demo->present) << "no map anywhere";
        // Without a map, file 0 still reports the size of the whole map while reading it gives
        // null, so callers must go by `present` and not by the size.
        EXPECT_EQ(demo->GetFileSize(0), i32(kDemoMapSize));
        EXPECT_EQ(demo->ReadBlock(0, 0), nullptr);
    }
    {
        // A new scratch folder keeps the maps of the earlier cases out of reach, so only the deep
        // path can satisfy the search.
        tScratch deep;
        // The third place is three levels up from the executable's folder.
        tScratch::Write(deep.root + "/Maps/Brenmoor/sp0/" + DemoMapFileName(kDemoMapSize), mapfile::Pack(Entries(3)));
        auto* demo = new tSimpleDevice(0, 0);
        tDeviceHolder hold(demo);
        demo->Mount();
        EXPECT_TRUE(demo->present);
        EXPECT_EQ(demo->fileHandleCount, 3);
    }
}

// Internal flash ------------------------------------------------------------------------

TEST(FlashInternalDevice, LockedUntilTheKeyThenEachFileInItsOwnRegion) {
    tScratch scratch;
    auto* flash = new tInternalDevice(0, 0);
    tDeviceHolder hold(flash);
    flash->Mount();
    ASSERT_TRUE(flash->present);
    // The scratch folder holds no image at first, so Mount itself has to make one beside the
    // executable.
    EXPECT_EQ(std::string(flash->ImagePath()), scratch.bin + "/fishfinder.al0");

    u16 handle = 0;
    tCreateAttributes userData{1024, 6, 0};
    // Before the unlock a create is refused with 7, and the handle, 0 until now, is set to
    // kNoFileHandle. That matters because 0 is a valid handle, the one the boot file gets below.
    EXPECT_EQ(flash->CreateFile(1, tString("User Data.dat"), userData, &handle), 7);
    EXPECT_EQ(handle, kNoFileHandle);
    // A wrong key answers 2 and leaves the device locked; the right one answers 0, and the creates
    // after it succeed.
    EXPECT_EQ(flash->GetInternalInfo(0x12345678), 2);
    EXPECT_TRUE(flash->IsWriteLocked());
    EXPECT_EQ(flash->GetInternalInfo(kInternalUnlockKey), 0);

    // Two files written, each read back from its own region of the image.
    std::vector<u8> boot = Pattern(1024, 1);
    std::vector<u8> user = Pattern(1536, 2);
    u16 bootHandle = 0, userHandle = 0;
    ASSERT_EQ(flash->CreateFile(1, tString("Boot 1.bt1"), tCreateAttributes{1024, 8, 0}, &bootHandle), 0);
    ASSERT_EQ(flash->CreateFile(2, tString("User Data.dat"), tCreateAttributes{1536, 6, 0}, &userHandle), 0);
    // Handles are not given out in sequence: the boot file gets 0 and the user file 3. Each has
    // its own region of the image, at 0x40000 and at 0x7C00000.
    EXPECT_EQ(bootHandle, 0);
    EXPECT_EQ(userHandle, 3);
    ASSERT_TRUE(flash->WriteData(bootHandle, 0, boot.data(), 1024));
    ASSERT_TRUE(flash->WriteData(userHandle, 0, user.data(), 1536));
    // Setting the length completes the write: it must equal the size given at creation, 1024 here,
    // before the new bytes count as the file's content in the image.
    ASSERT_TRUE(flash->SetFileLength(bootHandle, 1024));
    ASSERT_TRUE(flash->SetFileLength(userHandle, 1536));
    // Reads two blocks of the first file and three of the second through the device. The checks
    // after the loop look at the same bytes in the image itself, so a mistake in the region's
    // address that cancels out between write and read is still found.
    for (auto [h, bytes] : {std::pair{bootHandle, &boot}, std::pair{userHandle, &user}}) {
        for (u32 at = 0; at < bytes->size(); at += 512) {
            const u8* block = flash->ReadBlock(h, at);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(std::memcmp(block, bytes->data() + at, 512), 0) << "file " << h << " at " << at;
        }
    }
    EXPECT_EQ(ReadRange(flash->ImagePath(), 0x40000, 1024), boot);
    EXPECT_EQ(ReadRange(flash->ImagePath(), 0x7C00000, 1536), user);
    // The user file's region starts at 130023424, and its 1536 bytes end the image at 130024960.
    // The long gap before it is never written.
    EXPECT_EQ(std::filesystem::file_size(flash->ImagePath()), 0x7C00000u + 1536) << "sparse up to the last row";

    // A wrong expected length leaves the image as it was.
    ASSERT_EQ(flash->CreateFile(3, tString("Boot 1.bt1"), tCreateAttributes{4096, 8, 0}, &bootHandle), 0);
    std::vector<u8> other = Pattern(1024, 77);
    ASSERT_TRUE(flash->WriteData(bootHandle, 0, other.data(), 1024));
    // The file was created for 4096 bytes and is closed at 1024. The mismatch is refused, and the
    // image must still show the first boot file although the block writes themselves succeeded.
    EXPECT_FALSE(flash->SetFileLength(bootHandle, 1024));
    EXPECT_EQ(ReadRange(flash->ImagePath(), 0x40000, 1024), boot);

    // Rows of size 0 are never taken; a block past the row's end is refused.
    EXPECT_EQ(flash->CreateFile(4, tString("x.bt2"), tCreateAttributes{1, 7, 0}, &handle), 7);
    EXPECT_EQ(flash->CreateFile(4, tString("x.slg"), tCreateAttributes{1, 0, 0}, &handle), 7);
    ASSERT_EQ(flash->CreateFile(5, tString("Boot 1.bt1"), tCreateAttributes{512, 8, 0}, &handle), 0);
    // A block of 512 bytes at 0x20000 - 256 would run 256 bytes over the end of the region. At
    // 0x20000 - 512 it ends exactly on the edge and is accepted.
    EXPECT_FALSE(flash->WriteBlock(handle, 0x20000 - 256, other.data()));
    EXPECT_TRUE(flash->WriteBlock(handle, 0x20000 - 512, other.data()));
}

TEST(FlashInternalDevice, ImageThatCannotBeMadeLeavesTheDeviceAbsent) {
    // The image belongs in the executable's folder, and this one does not exist, so Mount cannot
    // create it. Mount still returns normally; the failure shows in `present` and in null from
    // ReadBlock.
    SetExecutablePath("/nonexistent-folder/for/sure/fishfinder");
    auto* flash = new tInternalDevice(0, 0);
    tDeviceHolder hold(flash);
    flash->Mount();
    EXPECT_FALSE(flash->present);
    EXPECT_EQ(flash->ReadBlock(0, 0), nullptr);
}

} // namespace

} // namespace flash_device_test
