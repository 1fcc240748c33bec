// Changes of the settings image cut short: the process dies before any single write of
// an append, a delete or a compaction move (or inside one), and the next start finds the
// state from before the change or the one after it. The record being changed carries
// image objects in its content, one of them a well-formed object of another record, at
// page starts: no byte of a content may ever be taken for an object.
#include "settings_image_run.h"
#include "settings_workload.h"
#include "storage/settings/data_store.h"

#include <gtest/gtest.h>

#include <functional>

namespace cut_change_test {

using namespace imagetest;

namespace {

constexpr u32 kKept = 1;    // saved before the change; its value must survive every cut
constexpr u32 kCarrier = 2; // the record whose content holds objects
constexpr u32 kLater = 3;   // saved after the restart

const std::vector<u8> kKeptValue = {1, 2, 3, 4};
const std::vector<u8> kNeverSaved = {6, 6, 6};

std::vector<u8> Encoded(u8 type, const std::vector<u8>& data) {
    std::vector<u8> object(ObjectBytes(static_cast<u32>(data.size())));
    EncodeObject(type, data.data(), static_cast<u16>(data.size()), object.data());
    return object;
}

// Content whose record object holds, at its second page, a well-formed record object of
// kKept with a value never saved, and at its third a damaged object.
std::vector<u8> CarrierContent() {
    constexpr u32 kContentAt = kObjectHeaderBytes + tDataStore::kRecordObjectHeader;
    std::vector<u8> content(1600, 0x11);
    auto put = [&](u32 page, const std::vector<u8>& object) {
        std::copy(object.begin(), object.end(), content.begin() + (page * kImagePageSize - kContentAt));
    };
    put(1, Encoded(kObjectTypeRecord, workload::RecordObjectData(kKept, kNeverSaved)));
    std::vector<u8> damaged = Encoded(kObjectTypeRecord, workload::RecordObjectData(kLater, kNeverSaved));
    damaged.back() ^= 1;
    put(2, damaged);
    return content;
}

using tUnit = tSettingsRun;

struct tScenario {
    const char* name;
    std::vector<u8> base;
    std::function<void(tUnit&)> change;
    bool carrierBefore;
    bool carrierAfter;
};

std::vector<u8> SavedImage(bool withCarrier) {
    tMemoryImageFileSystem fs;
    tUnit unit(fs);
    EXPECT_EQ(unit.Save(kKept, kKeptValue), 0u);
    if (withCarrier) {
        EXPECT_EQ(unit.Save(kCarrier, CarrierContent()), 0u);
    }
    return *fs.GetFile(kPath);
}

// The carrier in the oldest block, kKept further on, a megabyte deleted between: one
// compaction step moves the carrier to the head, after kKept in log order.
std::vector<u8> ImageDueForCompaction() {
    tCraftedImage crafted;
    crafted.Fill(0, 0x120000, 0);
    crafted.Put(0, kObjectTypeRecord, workload::RecordObjectData(kCarrier, CarrierContent()));
    crafted.Put(0x110000, kObjectTypeRecord, workload::RecordObjectData(kKept, kKeptValue));
    return crafted.bytes();
}

// As above with the carrier's object in the last page of the oldest block, cut short
// before its magic: its bytes run into the next block.
std::vector<u8> ImageWithACutAppendAcrossBlocks() {
    std::vector<u8> image = ImageDueForCompaction();
    const std::vector<u8> carrier = Encoded(kObjectTypeRecord, workload::RecordObjectData(kCarrier, CarrierContent()));
    std::fill(image.begin(), image.begin() + kImagePageSize * 4, 0);
    std::fill(image.begin() + 0x20000, image.begin() + 0x20000 + kImagePageSize * 4, 0xFF);
    const u32 at = kImageBlockSize - kImagePageSize;
    std::copy(carrier.begin() + 1, carrier.end(), image.begin() + at + 1);
    image[at] = 0xFF;
    return image;
}

// Empty when the unit shows kKept as saved, the carrier as before or after the change,
// and no invalid object; else what is wrong.
std::string Check(tUnit& unit, const tScenario& s, bool* carrierPresent) {
    if (unit.image.InvalidObjects() != 0) {
        return std::to_string(unit.image.InvalidObjects()) + " invalid object(s)";
    }
    if (unit.Read(kKept) != kKeptValue) return "the saved record lost its value";
    const std::vector<u8> carrier = unit.Read(kCarrier);
    *carrierPresent = !carrier.empty();
    if (*carrierPresent && carrier != CarrierContent()) return "the changed record is damaged";
    if (*carrierPresent != s.carrierBefore && *carrierPresent != s.carrierAfter) {
        return "the changed record is neither as before nor as after";
    }
    return {};
}

// The next start, then one more save and one more start.
std::string Recover(tMemoryImageFileSystem& fs, const tScenario& s) {
    fs.Revive();
    bool carrierPresent = false;
    {
        tUnit unit(fs);
        std::string fault = Check(unit, s, &carrierPresent);
        if (!fault.empty()) return fault;
        if (unit.Save(kLater, {9}) != 0) return "a save after the restart failed";
    }
    tUnit unit(fs);
    bool presentAgain = false;
    std::string fault = Check(unit, s, &presentAgain);
    if (!fault.empty()) return "after a further start: " + fault;
    if (presentAgain != carrierPresent) return "the changed record came or went at a further start";
    if (unit.Read(kLater) != std::vector<u8>{9}) return "the save after the restart was lost";
    return {};
}

// Cuts per write: between two writes, and inside the write with two random parts of it
// on the medium (only the first under ThreadSanitizer, which runs this far slower).
#if defined(FF_TSAN)
constexpr u64 kCutsPerWrite = 1;
#else
constexpr u64 kCutsPerWrite = 3;
#endif

void Sweep(const tScenario& s) {
    u64 writes = 0;
    {
        tMemoryImageFileSystem fs;
        fs.SetFile(kPath, s.base);
        {
            tUnit unit(fs);
            const u64 before = fs.Mutations();
            s.change(unit);
            writes = fs.Mutations() - before;
        }
        // Uncut, the change reaches its end state.
        tUnit after(fs);
        bool carrierPresent = false;
        ASSERT_EQ(Check(after, s, &carrierPresent), "") << s.name;
        ASSERT_EQ(carrierPresent, s.carrierAfter) << s.name;
    }
    ASSERT_GE(writes, 2u) << s.name;
    for (u64 n = 1; n <= writes; ++n) {
        for (u64 variant = 0; variant < kCutsPerWrite; ++variant) {
            tMemoryImageFileSystem fs;
            fs.SetFile(kPath, s.base);
            {
                tUnit unit(fs);
                // Variant 0 dies between two writes, the others inside one.
                if (variant == 0) {
                    fs.CrashBeforeMutation(n);
                } else {
                    fs.CrashAtMutation(n, n * 977 + variant);
                }
                s.change(unit);
                ASSERT_TRUE(fs.Crashed());
            }
            const std::string fault = Recover(fs, s);
            ASSERT_EQ(fault, "") << s.name << ", cut at write " << n << " of " << writes << " (variant "
                                 << variant << ")";
        }
    }
}

TEST(CutChange, AppendDeleteAndCompactionMoveLeaveTheOldOrTheNewState) {
    const auto compact = [](tUnit& unit) {
        tServerLockGuard guard(unit.store.Mutex());
        for (u32 step = 0; step <= kImageBlockCount && !unit.image.CompactOldestBlock(&unit.store); ++step) {
        }
    };
    const tScenario scenarios[] = {
        {"append", SavedImage(false),
         [](tUnit& unit) { unit.Save(kCarrier, CarrierContent()); }, false, true},
        {"delete", SavedImage(true), [](tUnit& unit) { unit.store.DeleteRecord(kCarrier); }, true, false},
        {"compaction move", ImageDueForCompaction(), compact, true, true},
        {"compaction of a block with a cut-short append", ImageWithACutAppendAcrossBlocks(), compact, false,
         false},
    };
    for (const tScenario& s : scenarios) Sweep(s);
}

} // namespace

} // namespace cut_change_test
