// The settings flash image: opening, appending, reading, scanning and compacting.
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <random>

namespace persistant_test {

using namespace imagetest;

namespace {

// Checks the settings image as a log of 512-byte pages in a RAM file system, from opening and
// appending to compaction and failing I/O. Tests append through a loaded image or craft the raw
// bytes first, then compare what the scan reported with the expected locations and file bytes.
// Free space is 0xFF and deleted space is 0; the log runs from tail to head and wraps at the image
// end. File system, sink and trace belong to the fixture, so they outlive the images a test holds
// and serve several loads within one test.
class PersistantTest : public ::testing::Test {
protected:
    // The sink reads each object back through the image, so the image is made first and scanned
    // last. The result of Open is ignored; a test that depends on it checks IsOpen itself. The
    // sink's objects can still be read after the image is gone, but the next Load replaces the
    // sink and leaves an earlier sinkOut pointer dangling.
    std::unique_ptr<tPersistant> Load(tRecordingSink** sinkOut = nullptr) {
        auto image = std::make_unique<tPersistant>();
        image->Open(fs, kPath);
        sink = std::make_unique<tRecordingSink>(*image);
        image->Scan(sink.get());
        if (sinkOut) *sinkOut = sink.get();
        return image;
    }
    // The file must exist, as the pointer is not checked. This is a reference, so a test that
    // compares before and after has to take a copy.
    const std::vector<u8>& File() { return *fs.GetFile(kPath); }

    tMemoryImageFileSystem fs;
    std::unique_ptr<tRecordingSink> sink;
    tTraceCapture trace;
};

TEST_F(PersistantTest, MissingFileIsCreatedErasedAndEmpty) {
    auto image = Load();
    ASSERT_TRUE(image->IsOpen());
    EXPECT_EQ(image->State(), tImageState::kCreated);
    ASSERT_NE(fs.GetFile(kPath), nullptr);
    EXPECT_EQ(File(), std::vector<u8>(kImageSize, 0xFF));
    EXPECT_EQ(image->Head(), 0u);
    EXPECT_EQ(image->Tail(), 0u);
    EXPECT_EQ(image->Remaining(), kImageSize);
    EXPECT_TRUE(trace.Contains("DS: NewDataAdd: 0"));
    EXPECT_TRUE(trace.Contains("DS: Remaining: 4194304"));
}

TEST_F(PersistantTest, ObjectsSitOnPagesAndReadBack) {
    auto image = Load();
    std::vector<u8> ten(10, 0xAB);
    EXPECT_EQ(Append(*image, 7, ten), 0u);
    EXPECT_EQ(Append(*image, 7, ten), 512u);
    // 0x5A, type, u16 length, data, u16 check; the rest of the page stays erased.
    const auto& f = File();
    EXPECT_EQ(f[0], 0x5A);
    EXPECT_EQ(f[1], 7);
    EXPECT_EQ(f[2], 10);
    EXPECT_EQ(f[3], 0);
    // The check covers the 4 header bytes and the 10 data bytes, and follows them low byte first.
    u16 check = ObjectCheckValue(f.data(), 14);
    EXPECT_EQ(f[14], static_cast<u8>(check));
    EXPECT_EQ(f[15], static_cast<u8>(check >> 8));
    EXPECT_EQ(f[16], 0xFF);
    // Space is counted in pages: two objects of 16 bytes take 1024 bytes.
    EXPECT_EQ(image->Remaining(), kImageSize - 1024);

    u32 type = 0;
    u16 length = 0;
    ASSERT_EQ(image->ReadObject(512, &type, &length), 0u);
    EXPECT_EQ(type, 7u);
    EXPECT_EQ(length, 10u);
    u8 first = 0;
    *image >> first;
    EXPECT_EQ(first, 0xAB);
    // Not a page boundary, outside the image, erased space: invalid.
    EXPECT_EQ(image->ReadObject(4, &type, &length), 1u);
    EXPECT_EQ(image->ReadObject(kImageSize, &type, &length), 1u);
    EXPECT_EQ(image->ReadObject(1024, &type, &length), 1u);
    // Both still held 7 and 10 from the good read, so the failed reads must have cleared them.
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(length, 0u);

    // The objects come back after a reload, oldest first.
    image.reset();
    tRecordingSink* s = nullptr;
    auto again = Load(&s);
    ASSERT_EQ(s->objects.size(), 2u);
    EXPECT_EQ(s->objects[0].location, 0u);
    EXPECT_EQ(s->objects[1].data, ten);
    EXPECT_EQ(again->Head(), 1024u);
}

TEST_F(PersistantTest, ObjectLengthLimits) {
    auto image = Load();
    EXPECT_EQ(Append(*image, 7, std::vector<u8>(kObjectMaxData, 1)), 0u);
    EXPECT_EQ(Append(*image, 7, std::vector<u8>(kObjectMaxData + 1, 1)), kNoLocation);
    // Refused for its type, not its length.
    EXPECT_EQ(Append(*image, 12, std::vector<u8>(4, 1)), kNoLocation);
    // Landing at 4096 shows two things: the largest object took 8 pages, and the two refused
    // appends used no space.
    EXPECT_EQ(Append(*image, 7, {}), 4096u); // an empty object is fine
}

TEST_F(PersistantTest, FlippedBitMakesTheScanSkipTheObject) {
    tCraftedImage crafted;
    crafted.Put(0, 7, KeyedData(1, 20));
    crafted.Put(512, 7, KeyedData(2, 20));
    crafted.Put(1024, 7, KeyedData(3, 20));
    // Byte 10 of the object is data byte 6, the first filler byte, which turns from 0x11 into
    // 0x15. Marker, type and length stay intact, so only the check value gives the damage away.
    crafted.bytes()[512 + 10] ^= 0x04;
    fs.SetFile(kPath, crafted.bytes());
    tRecordingSink* s = nullptr;
    auto image = Load(&s);
    ASSERT_EQ(s->objects.size(), 2u);
    EXPECT_EQ(s->objects[0].location, 0u);
    EXPECT_EQ(image->InvalidObjects(), 1u);
    EXPECT_EQ(image->ObjectFailures(), 1u);
    // The trace gives the offset in hex: 200 is 512.
    EXPECT_EQ(trace.CountHolding("Object Failed, retrying: 200"), 1);
    EXPECT_TRUE(trace.Contains("DS: InvObjs = 1"));
    EXPECT_TRUE(trace.Contains("DS: ValObjs = 2"));
    // The damaged object counts as deleted space and new objects go after the last one.
    EXPECT_EQ(image->Head(), 1536u);
    EXPECT_EQ(image->DeletedAreas(), 1u);
}

TEST_F(PersistantTest, ObjectsOnlyAtPageBoundaries) {
    tCraftedImage crafted;
    crafted.Put(0, 7, KeyedData(1, 4));
    crafted.Put(600, 7, KeyedData(2, 4)); // valid bytes, but not on a page boundary
    fs.SetFile(kPath, crafted.bytes());
    tRecordingSink* s = nullptr;
    // The returned image is dropped at once, but the sink stays in the fixture, so s remains
    // valid.
    Load(&s);
    ASSERT_EQ(s->objects.size(), 1u);
    EXPECT_EQ(s->objects[0].location, 0u);
}

TEST_F(PersistantTest, AppendThatReachesTheEndZeroesTheRestAndWraps) {
    // A log in the last block ending 0x400 bytes before the image end.
    tCraftedImage crafted;
    // Each object needs 112 bytes and so one page, which leaves no gap in the log.
    for (u32 at = 0x3E0000; at < kImageSize - 0x400; at += 512) crafted.Put(at, 7, KeyedData(1, 100));
    fs.SetFile(kPath, crafted.bytes());
    auto image = Load();
    EXPECT_EQ(image->Tail(), 0x3E0000u);
    ASSERT_EQ(image->Head(), kImageSize - 0x400);
    // 2006 data bytes and 6 bytes around them make 2012, more than the 1024 left before the end.
    // An object is not split across the end, so the rest is zeroed and the object takes 4 pages
    // from offset 0.
    EXPECT_EQ(Append(*image, 7, KeyedData(2, 2000)), 0u);
    for (u32 i = kImageSize - 0x400; i < kImageSize; ++i) ASSERT_EQ(File()[i], 0) << i;
    EXPECT_EQ(image->Head(), 2048u);
    // Free space now runs from the head at 2048 up to the tail; the zeroed rest is not part of it.
    EXPECT_EQ(image->Remaining(), 0x3E0000u - 2048);

    // After the wrap the new copy (lower offset) is reported after the older ones.
    image.reset();
    tRecordingSink* s = nullptr;
    auto again = Load(&s);
    ASSERT_FALSE(s->objects.empty());
    EXPECT_EQ(s->objects.front().location, 0x3E0000u);
    EXPECT_EQ(s->objects.back().location, 0u);
    EXPECT_EQ(again->Tail(), 0x3E0000u);
    EXPECT_EQ(again->Head(), 2048u);
}

// The order of reports decides which copy wins. An owner that lets a later report replace an
// earlier one gets the newer copy only if the scan starts at the tail; starting at offset 0 would
// bring the old copy back.
TEST_F(PersistantTest, NewerCopyAtLowerOffsetIsReportedLast) {
    // Two copies of one object: the older near the image end, the newer after the wrap.
    tCraftedImage crafted;
    crafted.Put(0x3E0000, 7, KeyedData(9, 8, 0x01));
    crafted.Put(0x3E0200, 7, KeyedData(8, 8, 0x01));
    crafted.Fill(0x3E0400, kImageSize - 0x3E0400, 0); // zeroed at the wrap
    crafted.Put(0, 7, KeyedData(9, 8, 0x02));
    fs.SetFile(kPath, crafted.bytes());
    tRecordingSink* s = nullptr;
    Load(&s);
    ASSERT_EQ(s->objects.size(), 3u);
    EXPECT_EQ(s->objects[0].location, 0x3E0000u);
    EXPECT_EQ(s->objects[1].location, 0x3E0200u);
    EXPECT_EQ(s->objects[2].location, 0u);
    // Data byte 6 is the first filler byte, the only part in which the two copies of key 9 differ.
    EXPECT_EQ(s->objects[2].data[6], 0x02);
}

TEST_F(PersistantTest, ReserveDependsOnTheType) {
    auto image = Load();
    const std::vector<u8> big(kObjectMaxData, 0x33);
    u32 appended = 0;
    while (Append(*image, 7, big) != kNoLocation) ++appended;
    // A record object leaves 256 KB free.
    EXPECT_GE(image->Remaining(), 256u * 1024);
    EXPECT_LT(image->Remaining(), 256u * 1024 + 4096);
    // The loop ends at the first refusal: 4194304 - 262144 = 3932160 bytes, or 960 objects of
    // 4096.
    EXPECT_EQ(appended, (kImageSize - 256 * 1024) / 4096);
    // Type 1 keeps only 128 KB back, type 0 2 MB.
    EXPECT_NE(Append(*image, 1, big), kNoLocation);
    // One byte is refused here because this type needs 2 MB left over, and less than 256 KB is
    // free.
    EXPECT_EQ(Append(*image, 0, {1}), kNoLocation);
    // Far more than the usable 2 MB is taken, so usage stops at 1 instead of going beyond it.
    EXPECT_FLOAT_EQ(image->GetUsage(), 1.0f);
    EXPECT_TRUE(image->HasLittleRoom());
}

TEST_F(PersistantTest, UsageAndLittleRoom) {
    auto image = Load();
    EXPECT_FLOAT_EQ(image->GetUsage(), 0.0f);
    EXPECT_FALSE(image->HasLittleRoom());
    // 4090 data bytes and 6 around them are exactly 8 pages, so 256 objects take 1 MB with no page
    // space lost.
    for (int i = 0; i < 256; ++i) Append(*image, 7, std::vector<u8>(4090, 1));
    EXPECT_FLOAT_EQ(image->GetUsage(), 0.5f); // 1 MB of the usable 2 MB
}

// Answers moves like an owner that knows one location per key.
class tKeyedOwner final : public tObjectMoveReport {
public:
    // Accepts a move only for the copy the owner holds now; the same key at another location is an
    // outdated copy. On a match the map follows the object, so a later delete goes to the new
    // place. Data too short for the 2 key bytes is refused before it is read.
    bool OnObjectMoved(u32 newLocation, u8, u32 oldLocation, const u8* data, u16 length) override {
        ++moves;
        if (length < 2) return false;
        u16 key = static_cast<u16>(data[0] | data[1] << 8);
        auto it = where.find(key);
        if (it == where.end() || it->second != oldLocation) return false;
        it->second = newLocation;
        return true;
    }
    std::map<u16, u32> where;
    // Counts the reports, accepted or not.
    int moves = 0;
};

TEST_F(PersistantTest, CompactionMovesLiveObjectsAndErasesTheOldestBlock) {
    auto image = Load();
    tKeyedOwner owner;
    // 40 keys rewritten over and over: most of the image becomes deleted copies.
    u32 generation = 0;
    // Runs until 2048 deleted pages, a quarter of the image, have built up; below that
    // CompactOldestBlock has nothing to do.
    while (image->DeletedAreas() * 512 < kImageSize / 4) {
        u16 key = static_cast<u16>(generation % 40);
        auto data = KeyedData(key, 1500, static_cast<u8>(generation));
        // The new copy is appended before the old one is deleted, so the image holds a complete
        // copy of the key at every moment.
        u32 at = Append(*image, 7, data);
        ASSERT_NE(at, kNoLocation);
        if (owner.where.count(key)) {
            u8 k[2] = {static_cast<u8>(key), static_cast<u8>(key >> 8)};
            ASSERT_TRUE(image->DeleteObject(owner.where[key], 7, k, 2));
        }
        owner.where[key] = at;
        ++generation;
    }
    const u32 tail = image->Tail();
    const u32 remaining = image->Remaining();
    // False says that there may be more to compact; true ends the loop further down.
    EXPECT_FALSE(image->CompactOldestBlock(&owner));
    EXPECT_EQ(image->Tail(), tail + kImageBlockSize);
    EXPECT_GT(image->Remaining(), remaining);
    // Erased, not zeroed: zeroes would still be deleted space, while 0xFF is free again.
    for (u32 i = tail; i < tail + kImageBlockSize; ++i) ASSERT_EQ(File()[i], 0xFF);
    // Below a quarter deleted there is nothing to do.
    while (!image->CompactOldestBlock(&owner)) {
    }
    EXPECT_LT(image->DeletedAreas() * 512, kImageSize / 4);

    // Every key reads back from the place its owner knows, and a reload agrees.
    for (auto [key, at] : owner.where) {
        u32 type = 0;
        u16 n = 0;
        ASSERT_EQ(image->ReadObject(at, &type, &n), 0u);
        EXPECT_EQ(image->ObjectData()[0], static_cast<u8>(key));
    }
    image.reset();
    tRecordingSink* s = nullptr;
    Load(&s);
    std::map<u16, u32> last;
    // Reports come oldest first, so the last one for a key is its current copy.
    for (const auto& o : s->objects) last[static_cast<u16>(o.data[0] | o.data[1] << 8)] = o.location;
    EXPECT_EQ(last, owner.where);
}

TEST_F(PersistantTest, CommitCompactsWhenRefusedForRoom) {
    auto image = Load();
    tKeyedOwner owner;
    // Ten keys written once stay live in old blocks and must be moved.
    for (u16 key = 100; key < 110; ++key) owner.where[key] = Append(*image, 7, KeyedData(key, 3000));
    // Keep rewriting 20 keys far past the image size: appends must never fail.
    for (u32 generation = 0; generation < 4000; ++generation) {
        u16 key = static_cast<u16>(generation % 20);
        // 4000 objects of 2048 bytes are 8192000 bytes, almost twice the image, so the appends can
        // go on only if commits free space on the way.
        u32 at = Append(*image, 7, KeyedData(key, 2000, static_cast<u8>(generation)), &owner);
        ASSERT_NE(at, kNoLocation) << generation;
        if (owner.where.count(key)) {
            u8 k[2] = {static_cast<u8>(key), static_cast<u8>(key >> 8)};
            // The location is looked up after the append, because that commit may have moved the
            // old copy and the owner's map then holds its new place. A location remembered from
            // before the append could be stale.
            ASSERT_TRUE(image->DeleteObject(owner.where[key], 7, k, 2));
        }
        owner.where[key] = at;
    }
    EXPECT_GT(owner.moves, 0);
    image.reset();
    tRecordingSink* s = nullptr;
    Load(&s);
    std::map<u16, u32> last;
    for (const auto& o : s->objects) last[static_cast<u16>(o.data[0] | o.data[1] << 8)] = o.location;
    EXPECT_EQ(last, owner.where);
    // 10 keys written once and 20 rewritten ones, one copy each: no deleted or moved copy came
    // back.
    EXPECT_EQ(s->objects.size(), 30u);
}

TEST_F(PersistantTest, DeleteZeroesOnlyTheOwnersObject) {
    auto image = Load();
    u32 at = Append(*image, 7, KeyedData(3, 10));
    // Location, type and leading data bytes must all match, so a wrong location cannot wipe an
    // object that belongs to something else.
    u8 wrongKey[2] = {4, 0};
    EXPECT_FALSE(image->DeleteObject(at, 7, wrongKey, 2));
    EXPECT_FALSE(image->DeleteObject(at, 6));
    EXPECT_FALSE(image->DeleteObject(kNoLocation, 7));
    u8 key[2] = {3, 0};
    EXPECT_TRUE(image->DeleteObject(at, 7, key, 2));
    // 16 data bytes make an object of 22 bytes. Just these are zeroed and the rest of the page
    // stays erased, hence 22 deleted bytes but one deleted area.
    for (u32 i = 0; i < ObjectBytes(16); ++i) EXPECT_EQ(File()[i], 0);
    EXPECT_EQ(File()[ObjectBytes(16)], 0xFF);
    EXPECT_EQ(image->DeletedBytes(), ObjectBytes(16));
    EXPECT_EQ(image->DeletedAreas(), 1u);
}

TEST_F(PersistantTest, PurgeByFlags) {
    tCraftedImage crafted;
    crafted.Put(0, 7, KeyedData(85, 1));
    crafted.Put(512, 7, KeyedData(86, 1));
    crafted.Put(1024, 7, KeyedData(4, 1));
    crafted.Put(1536, 5, {1, 0});
    crafted.Put(2048, 6, {1, 0, 2, 0});
    crafted.Put(2560, 8, {0, 0});
    // Flag 1 removes the type 7 object with key 4 but spares keys 85 and 86. Flag 2 removes the
    // objects of types 5, 6 and 8. Flags 3 does both, which leaves offsets 0 and 512.
    struct tCase {
        u16 flags;
        std::vector<u32> survivors;
    } cases[] = {
        {1, {0, 512, 1536, 2048, 2560}},
        {2, {0, 512, 1024}},
        {3, {0, 512}},
        {0, {0, 512, 1024, 1536, 2048, 2560}},
    };
    for (const auto& c : cases) {
        // A purge changes the file, so each case starts from the crafted bytes again.
        fs.SetFile(kPath, crafted.bytes());
        auto image = std::make_unique<tPersistant>();
        ASSERT_TRUE(image->Open(fs, kPath));
        // Works on an image that is open but not yet scanned; the scan after it reports what is
        // left.
        image->Purge(c.flags);
        tRecordingSink s(*image);
        image->Scan(&s);
        std::vector<u32> got;
        for (const auto& o : s.objects) got.push_back(o.location);
        EXPECT_EQ(got, c.survivors) << "flags " << c.flags;
    }
}

TEST_F(PersistantTest, EraseAllKeepsHeadAndTail) {
    auto image = Load();
    Append(*image, 7, KeyedData(1, 10));
    image->EraseAll();
    EXPECT_EQ(File(), std::vector<u8>(kImageSize, 0xFF));
    // Erasing does not rewind the log: the head still stands after the one page used, though the
    // whole file is blank.
    EXPECT_EQ(image->Head(), 512u);
}

TEST_F(PersistantTest, AFrozenImageStaysAsItIs) {
    auto image = Load();
    const u32 kept = Append(*image, 7, KeyedData(1, 10));
    ASSERT_NE(kept, kNoLocation);
    image->FreezeUntilExit();
    // The second call must add no trace line; the count at the end checks this.
    image->FreezeUntilExit();
    // A copy, since a reference would make the last comparison one of the file with itself.
    const std::vector<u8> frozen = File();
    // Appends are refused; deletes, purges, compaction and erasing change nothing.
    EXPECT_EQ(Append(*image, 7, KeyedData(2, 10)), kNoLocation);
    EXPECT_FALSE(image->DeleteObject(kept, 7));
    image->Purge(3);
    image->CompactOldestBlock(nullptr);
    image->EraseAll();
    EXPECT_EQ(File(), frozen);
    EXPECT_EQ(trace.CountHolding("takes no more changes until exit"), 1);
}

TEST_F(PersistantTest, BadFilesTable) {
    struct tCase {
        const char* name;
        std::vector<u8> content;
        bool opens;
        u32 objects;
    };
    std::vector<u8> shortFile(1000, 0xFF);
    {
        std::vector<u8> obj(ObjectBytes(8));
        // The temporary vector lives until the end of the statement, so its data pointer holds for
        // the call. Length 8 is the 6 leading bytes plus 2 filler bytes.
        EncodeObject(7, KeyedData(5, 2).data(), 8, obj.data());
        std::memcpy(shortFile.data(), obj.data(), obj.size());
    }
    std::vector<u8> longFile(kImageSize + 12345, 0xFF);
    {
        std::vector<u8> obj(ObjectBytes(8));
        EncodeObject(7, KeyedData(5, 2).data(), 8, obj.data());
        // Offset 4096 lies within the first 4194304 bytes, so the object is found although the
        // file is 12345 bytes too long.
        std::memcpy(longFile.data() + 4096, obj.data(), obj.size());
    }
    tCase cases[] = {
        {"empty", {}, true, 0},
        {"short with an object", shortFile, true, 1},
        {"longer than 4 MB", longFile, true, 1},
    };
    for (const auto& c : cases) {
        fs.SetFile(kPath, c.content);
        tRecordingSink* s = nullptr;
        auto image = Load(&s);
        EXPECT_EQ(image->IsOpen(), c.opens) << c.name;
        EXPECT_EQ(s->objects.size(), c.objects) << c.name;
        EXPECT_EQ(image->State(), tImageState::kOpened) << c.name;
        // Never truncated; a short file grows to the image size with erased bytes.
        EXPECT_EQ(File().size(), std::max<size_t>(kImageSize, c.content.size())) << c.name;
        if (c.content.size() < kImageSize) {
            EXPECT_EQ(File().back(), 0xFF) << c.name;
        }
        EXPECT_NE(Append(*image, 7, KeyedData(6, 4)), kNoLocation) << c.name;
    }
    EXPECT_TRUE(trace.Contains("holds only 0 bytes"));
    EXPECT_TRUE(trace.Contains("using its first 4194304"));
}

TEST_F(PersistantTest, UnusableFilesAreLeftAlone) {
    const std::vector<u8> content(100, 0x42);
    struct tCase {
        const char* name;
        tFileError openError;
        bool locked;
        const char* traced;
    } cases[] = {
        {"permission", EACCES, false, "cannot open"},
        {"folder", EISDIR, false, "not a regular file"},
        {"second emulator", 0, true, "in use by another program"},
    };
    for (const auto& c : cases) {
        // A capture for each case, so text traced by an earlier case cannot satisfy this one.
        tTraceCapture capture;
        fs.SetFile(kPath, content);
        fs.SetOpenError(kPath, c.openError);
        fs.SetLockedElsewhere(kPath, c.locked);
        tPersistant image;
        EXPECT_FALSE(image.Open(fs, kPath)) << c.name;
        EXPECT_EQ(image.State(), tImageState::kClosed);
        EXPECT_TRUE(capture.Contains(c.traced)) << c.name;
        // A short file that opens is grown to the image size; a refused one keeps its 100 bytes.
        EXPECT_EQ(File(), content) << c.name;
        // A closed image still takes these calls: the append is refused and the scan reports
        // nothing.
        EXPECT_EQ(Append(image, 7, {1, 2}), kNoLocation);
        tRecordingSink s(image);
        image.Scan(&s);
        EXPECT_TRUE(s.objects.empty());
    }
    // No folder to create the image in: no image, nothing created.
    fs.RemoveFile(kPath);
    fs.SetCreateError(EROFS);
    tPersistant image;
    EXPECT_FALSE(image.Open(fs, kPath));
    EXPECT_FALSE(fs.Exists(kPath));
}

TEST_F(PersistantTest, RandomFilesNeverCrashAndStayUsable) {
    for (u32 seed = 1; seed <= 4; ++seed) {
        // Fixed seeds give the same bytes on each run, so a failure can be repeated.
        std::mt19937 rng(seed);
        std::vector<u8> bytes(kImageSize);
        for (auto& b : bytes) b = static_cast<u8>(rng());
        // Seeds 1 and 3 stay pure noise; 2 and 4 also get some structure.
        if (seed % 2 == 0) {
            // Sprinkle valid objects and erased runs between the noise.
            tCraftedImage crafted;
            crafted.bytes() = bytes;
            for (u32 at = 0; at < kImageSize; at += 512 * (1 + rng() % 64)) {
                if (rng() % 2) crafted.Put(at, static_cast<u8>(rng() % 12), KeyedData(1, rng() % 3000));
                else crafted.Fill(at, 512 * (1 + rng() % 600) % (kImageSize - at), 0xFF);
            }
            bytes = crafted.bytes();
        }
        fs.SetFile(kPath, bytes);
        auto image = Load();
        ASSERT_TRUE(image->IsOpen());
        EXPECT_LE(image->Remaining(), kImageSize);
        // Whatever was found, appends land in free space and read back.
        u32 at = Append(*image, 7, KeyedData(2, 100));
        // The append may be refused on such an image; if it does give a location, the object must
        // be readable there.
        if (at != kNoLocation) {
            u32 type = 0;
            u16 n = 0;
            EXPECT_EQ(image->ReadObject(at, &type, &n), 0u);
        }
    }
}

TEST_F(PersistantTest, HostWriteErrorFailsTheCommitOnceWithErrno) {
    auto image = Load();
    fs.SetIoError(kPath, 0, kImageBlockSize, EIO);
    EXPECT_EQ(Append(*image, 7, KeyedData(1, 10)), kNoLocation);
    EXPECT_EQ(trace.CountHolding("failed: Input/output error (errno 5)"), 1);
    // A host error ends the commit at once, unlike a read-back mismatch, which leads to another
    // try.
    EXPECT_FALSE(trace.Contains("retrying"));
    fs.SetIoError(kPath, 0, 0, 0);
    // The failed commit has used up page 0, so the next object lands at 512.
    EXPECT_EQ(Append(*image, 7, KeyedData(1, 10)), 512u);
}

TEST_F(PersistantTest, ReadBackMismatchRetriesAtTheNextPage) {
    auto image = Load();
    fs.CorruptNextWrites(kPath, 1); // the first data write reads back wrong
    EXPECT_EQ(Append(*image, 7, KeyedData(1, 100)), 512u);
    EXPECT_TRUE(trace.Contains("DS: Write failed - retrying 0"));
    EXPECT_TRUE(trace.Contains("Buffer["));
    // The 112 bytes of the bad copy are zeroed, which turns them into deleted space.
    for (u32 i = 0; i < ObjectBytes(106); ++i) EXPECT_EQ(File()[i], 0) << i;
    // Both tries cost a page: the zeroed one at 0 and the good one at 512.
    EXPECT_EQ(image->Remaining(), kImageSize - 1024);
}

TEST_F(PersistantTest, LoadWithLittleFreeSpaceRewritesTheImageCompacted) {
    // Live objects spread over the whole image between deleted ones, 256 KB free.
    tCraftedImage crafted;
    std::vector<u32> live;
    u32 at = 0x40000;
    u16 key = 0;
    // Starts behind 256 KB of erased space and ends when the offset wraps to 0. That makes 3840
    // slots of 1024 bytes, and every fourth, 960 in all, holds a live object.
    while (at != 0) {
        if (key % 4 == 0) {
            // 1006 data bytes make an object of 1012, so it fills the two pages of its slot and
            // the packed copies again lie 1024 apart.
            crafted.Put(at, 7, KeyedData(key, 1000));
            live.push_back(at);
        } else {
            crafted.Fill(at, 1006, 0);
        }
        ++key;
        at = (at + 1024) % kImageSize;
    }
    fs.SetFile(kPath, crafted.bytes());
    tRecordingSink* s = nullptr;
    auto image = Load(&s);
    EXPECT_TRUE(trace.Contains("**Not Enough DS: Entering FreeDataStorage()!"));
    ASSERT_EQ(s->objects.size(), live.size());
    // Same objects, same order, now packed from offset 0.
    for (size_t i = 0; i < live.size(); ++i) {
        // The sink gets the places after the rewrite; the old offsets would be useless to an
        // owner.
        EXPECT_EQ(s->objects[i].location, i * 1024);
        // Live keys are 0, 4, 8 and so on, so object i carries key 4 * i if the order was kept.
        EXPECT_EQ(s->objects[i].data[0] | s->objects[i].data[1] << 8, static_cast<int>(i * 4));
    }
    EXPECT_EQ(image->Tail(), 0u);
    EXPECT_EQ(image->Head(), live.size() * 1024);
    // 960 objects take 983040 bytes, which leaves 3211264 free.
    EXPECT_EQ(image->Remaining(), kImageSize - live.size() * 1024);
    EXPECT_EQ(image->DeletedAreas(), 0u);
    EXPECT_EQ(File().size(), kImageSize);
}

} // namespace

} // namespace persistant_test
