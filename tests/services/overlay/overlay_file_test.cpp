// The overlay layout file: a round trip of all 16 instances through the XML form, a file
// of another screen scaled, the instance and item limits, every cut of a file refused
// without changing any record, and an export onto a FAT card that mtools copies out and
// xmllint accepts.
#include "services/overlay/overlay_layout_file.h"
#include "services/overlay/overlay_record.h"
#include "services/overlay/overlay_store.h"
#include "services/overlay/overlay_transfer.h"

#include "tests/services/event_generator_fixture.h"
#include "lib/serialize/byte_buffer_block.h"
#include "lib/settings/packed_options.h"
#include "storage/flash/file_read.h"
#include "tools/map_packer/demo_overlay_layout.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/fat_test_support.h"

#include "same_overlay_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Checks that an overlay layout survives being written as XML and read back, and that import and
// export carry it between the settings records, a block of bytes, a stream and a card. Random
// items go through Write and ReadOverlayLayoutXml, and the result is compared with AsRead, which
// applies the changes a read is expected to make. The import tests compare the stored bytes of a
// record before and after, so a write to the wrong instance shows. All tests share one settings
// store, which the fixture empties before and after each of them.
bool ToString(const char* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(bytes, length);
    return true;
}

// Fills the fields the file carries with values from the seeded generator. The order in which the
// constructor's random() arguments are evaluated is left open by C++, so one seed may give other
// items under another compiler; tests must compare with the item made here, not with fixed
// numbers.
tOverlayItem RandomItem(std::mt19937& random) {
    tDeviceDataIdent ident;
    ident.device.deviceclass = random() % 5;
    ident.device.devicetype = random() % 16;
    ident.device.deviceflags = u8(random() % 16);
    ident.device.devicename.word0 = u32(random());
    ident.device.devicename.instance = u8(random());
    ident.device.devicename.function = u8(random());
    ident.device.devicename.classCode = u8(random());
    ident.device.devicename.systemAndIndustry = u8(random());
    ident.data.datatype = random() % 8;
    ident.data.datainstance = u8(random());
    ident.data.datamodifier = u8(random() % 4);
    ident.data.dataflags = u8(random() & ~0x02u);
    tOverlayItem item(ident, i32(random() % 4), i32(random() % 5), random() & 1, random() & 1, random() & 1);
    // Replaces whatever flags the constructor set, so run-time bits may be on as well; AsRead
    // clears them again for the comparison.
    item.overlayflags = u16(random());
    item.x = i16(random() % 480);
    item.y = i16(random() % 480);
    item.width = i16(random() % 200);
    item.height = i16(random() % 100);
    return item;
}

// Uses EXPECT and not ASSERT because the function returns a value, and ASSERT works only in
// functions returning void. After a failed write the caller goes on with the text gathered so far.
std::string Write(const tOverlayLayout& layout) {
    std::string out;
    EXPECT_TRUE(WriteOverlayLayoutXml(layout, &ToString, &out));
    return out;
}

// What a read gives back for a written item: no run-time flags, the XML reader's mark on
// the data flags, and the device address, which the file does not carry, blank.
tOverlayItem AsRead(tOverlayItem item) {
    item.overlayflags &= u16(~kOverlayRunTimeFlags);
    item.ident.data.dataflags |= 0x80;
    item.ident.device.address = 0xFF;
    return item;
}

// Owns one heap layout and frees it when the test ends, also when a failed ASSERT returns early.
// It must not be copied, since both copies would delete the same layout.
struct tLayoutHolder {
    tLayoutHolder() : layout(new tOverlayLayout) {}
    ~tLayoutHolder() { delete layout; }
    tOverlayLayout* layout;
};

// Gives each test an empty settings store. The test image is chosen before the records are
// deleted, so that the deletion falls on that image.
class OverlayFile : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestSettingsImage();
        tInterfaceDataStorage().DeleteAllRecords();
    }
    void TearDown() override { tInterfaceDataStorage().DeleteAllRecords(); }

    // Record 84 of an instance as stored bytes ("" when missing).
    static std::string StoredRecord(i32 instance) {
        tPackedOptions o;
        u32 record = kOverlayRecord;
        if (tInterfaceDataStorage().ReadItem(&record, i16(instance), o) != 0) return "";
        // The length is passed explicitly because a record may hold zero bytes, which would
        // otherwise end the string early.
        return std::string(reinterpret_cast<const char*>(o.Content()), size_t(o.ContentLength()));
    }
};

} // namespace

TEST_F(OverlayFile, SixteenInstancesRoundTrip) {
    std::mt19937 random(16);
    tLayoutHolder written, read;
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        written.layout->present[i] = true;
        // Instance 3 is present but has no items and must come back present, not missing; instance
        // 15 has the full 99. The others get 1 to 8 items.
        const i32 n = i == 3 ? 0 : i == 15 ? 99 : 1 + i32(random() % 8);
        for (i32 k = 0; k < n; ++k) written.layout->arrays[i].Append(RandomItem(random));
    }
    const std::string doc = Write(*written.layout);
    ASSERT_TRUE(ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *read.layout));
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(read.layout->present[i]);
        const tOverlayItemArray& a = written.layout->arrays[i];
        const tOverlayItemArray& b = read.layout->arrays[i];
        EXPECT_EQ(b.instance, i);
        ASSERT_EQ(b.Count(), a.Count());
        for (i32 k = 0; k < a.Count(); ++k) ExpectSameStoredFields(*b.At(k), AsRead(*a.At(k)));
    }
    // What was read writes the same file again (less the marks reading adds).
    tLayoutHolder again;
    // The second file is the reference, not the first: reading sets 0x80 in the data flags, so the
    // two may differ, while another read finds the bit already set and changes nothing.
    const std::string doc2 = Write(*read.layout);
    ASSERT_TRUE(ReadOverlayLayoutXml(doc2.data(), i32(doc2.size()), *again.layout));
    EXPECT_EQ(Write(*again.layout), doc2);
}

TEST_F(OverlayFile, AnotherScreenIsScaledTo480) {
    // Only the width differs from 480, so x and width are scaled by 480 / 640 and y and height
    // stay: x 640 becomes 480, width 160 becomes 120, and x -64 becomes -48. The second item names
    // no data and no size, so it keeps a blank item's values there.
    const std::string doc =
        "<?xml version=\"1.0\"?>\n<overlaydata>\n<screen><width>640</width><height>480</height></screen>\n"
        "<overlayarray><instance>2</instance>\n"
        "<overlayitem><devicedataident><dataident><datatype>Depth</datatype></dataident></devicedataident>"
        "<overlaysize>2</overlaysize><x>640</x><y>240</y><width>160</width><height>48</height></overlayitem>\n"
        "<overlayitem><x>-64</x><y>0</y><width>3</width><height>1</height></overlayitem>\n"
        "</overlayarray>\n</overlaydata>\n";
    tLayoutHolder read;
    ASSERT_TRUE(ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *read.layout));
    ASSERT_TRUE(read.layout->present[2]);
    const tOverlayItemArray& a = read.layout->arrays[2];
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.At(0)->ident.data.datatype, 5u);
    EXPECT_EQ(a.At(0)->overlaysize, 2);
    // A place at the right edge of the other screen lands at 480, one past the last column;
    // reading scales it but does not pull it back inside.
    EXPECT_EQ(a.At(0)->x, 480);
    EXPECT_EQ(a.At(0)->y, 240);
    EXPECT_EQ(a.At(0)->width, 120);
    EXPECT_EQ(a.At(0)->height, 48);
    EXPECT_EQ(a.At(1)->x, -48);
    EXPECT_EQ(a.At(1)->width, 2); // 3 * 480 / 640, rounded down
    EXPECT_EQ(a.At(1)->overlayflags, 0x0004); // a blank item's
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) EXPECT_EQ(read.layout->present[i], i == 2);
    // What was read is in the unit's units now, and writes out so.
    EXPECT_EQ(read.layout->screenWidth, 480);
    EXPECT_EQ(read.layout->screenHeight, 480);
}

TEST_F(OverlayFile, InstancesOutsideZeroTo15AndItemsPast99AreSkipped) {
    std::string doc = "<?xml version=\"1.0\"?>\n<overlaydata>\n";
    // Only 7 is a usable instance. A bad one drops its own array and not the whole document, and
    // "abc" must not pass for instance 0.
    for (const char* instance : {"-1", "16", "abc", "7"}) {
        doc += std::string("<overlayarray>\n<instance>") + instance + "</instance>\n";
        for (int k = 0; k < 120; ++k) doc += "<overlayitem><x>" + std::to_string(k) + "</x></overlayitem>\n";
        doc += "</overlayarray>\n";
    }
    doc += "<overlayarray><overlayitem/></overlayarray>\n"; // no instance at all
    doc += "</overlaydata>\n";
    tLayoutHolder read;
    ASSERT_TRUE(ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *read.layout));
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) EXPECT_EQ(read.layout->present[i], i == 7) << i;
    ASSERT_EQ(read.layout->arrays[7].Count(), 99);
    // Each x holds the item's position in the file, so 98 in the last place shows that the first
    // 99 were kept and the 21 after them dropped.
    EXPECT_EQ(read.layout->arrays[7].At(98)->x, 98);
}

TEST_F(OverlayFile, BadScreensAndDocumentsAreRefused) {
    // Each body gives a single bad dimension: zero, a negative number, and 40000, which is above
    // the i16 limit of 32767.
    const char* bodies[] = {
        "<screen><width>0</width></screen>",
        "<screen><height>-5</height></screen>",
        "<screen><width>40000</width></screen>",
    };
    tLayoutHolder read;
    for (const char* body : bodies) {
        const std::string doc = std::string("<?xml version=\"1.0\"?>\n<overlaydata>\n") + body + "\n</overlaydata>\n";
        EXPECT_FALSE(ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *read.layout)) << body;
    }
    // None of these has an opening overlaydata tag. Two do have the closing one, so finding the
    // end tag is not enough to accept a document.
    const std::string others[] = {"", "</overlaydata>", "<other></other></overlaydata>", "<?xml?>\n<dialinfo></dialinfo>\n"};
    for (const std::string& doc : others)
        EXPECT_FALSE(ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *read.layout)) << doc;
}

// Instance 5 has a record and instance 0 has none; the document names only instance 1. The import
// must neither touch the first nor create the second.
TEST_F(OverlayFile, ImportSavesTheNamedInstancesOnly) {
    tOverlayItemArray kept;
    kept.instance = 5;
    kept.Append(tOverlayItem());
    SaveOverlayArray(kept);
    const std::string before5 = StoredRecord(5);
    const std::string doc = "<?xml version=\"1.0\"?>\n<overlaydata>\n<overlayarray><instance>1</instance>"
                            "<overlayitem><overlaysize>3</overlaysize><x>20</x></overlayitem></overlayarray>\n"
                            "</overlaydata>\n";
    ASSERT_TRUE(ImportOverlayLayoutBytes(doc.data(), i32(doc.size())));
    EXPECT_EQ(StoredRecord(5), before5);
    EXPECT_EQ(StoredRecord(0), "");
    tOverlayItemArray one;
    LoadOverlayArray(one, 1);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.At(0)->overlaysize, 3);
    EXPECT_EQ(one.At(0)->x, 20);
}

// Every cut of a good file (short of its last end tag) is refused and leaves every record
// as it was.
TEST_F(OverlayFile, EveryTruncationChangesNothing) {
    std::mt19937 random(7);
    tLayoutHolder written;
    for (i32 i : {0, 4}) {
        written.layout->present[i] = true;
        for (i32 k = 0; k < 3; ++k) written.layout->arrays[i].Append(RandomItem(random));
    }
    const std::string doc = Write(*written.layout);
    // The old record holds one blank item and the file has three for the same instance, so even a
    // partial import would change the stored bytes. Instance 4 starts without a record and must
    // stay so.
    tOverlayItemArray stored;
    stored.instance = 0;
    stored.Append(tOverlayItem());
    SaveOverlayArray(stored);
    const std::string record0 = StoredRecord(0);
    // Stops just after the last end tag, because a cut that loses only what follows it still
    // leaves a complete document. Cuts that fall behind the first closed array matter most: that
    // array is whole, yet must not be saved.
    const size_t whole = doc.rfind("</overlaydata>") + std::string("</overlaydata>").size();
    for (size_t cut = 0; cut < whole; ++cut) {
        const std::string part = doc.substr(0, cut);
        ASSERT_FALSE(ImportOverlayLayoutBytes(part.data(), i32(part.size()))) << cut;
    }
    EXPECT_EQ(StoredRecord(0), record0);
    EXPECT_EQ(StoredRecord(4), "");
    // The whole file does import.
    EXPECT_TRUE(ImportOverlayLayoutBytes(doc.data(), i32(doc.size())));
    EXPECT_NE(StoredRecord(0), record0);
}

TEST_F(OverlayFile, ExportOntoACardIsReadByMtoolsAndXmllint) {
    using namespace fattest;
    std::mt19937 random(480);
    for (i32 i : {0, 9, 15}) {
        tOverlayItemArray a;
        a.instance = u16(i);
        for (i32 k = 0; k < 4; ++k) {
            tOverlayItem item = RandomItem(random);
            // Sets both bits on every item instead of leaving them to chance, so the check on the
            // exported file has something to catch.
            item.overlayflags |= kOverlayPresent | kOverlayDrawn;
            a.Append(item);
        }
        SaveOverlayArray(a);
    }
    FormattedCard card(8320);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(ExportOverlayLayout("A:\\layout.xml"));
    // The export must close its file itself, on success here and on failure in the next test.
    EXPECT_EQ(FatOpenFileCount(), 0);
    std::vector<u8> bytes;
    ASSERT_TRUE(GetFile("A:\\layout.xml", &bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("<overlayflags>") != std::string::npos, true);
    // The run-time bits stay in the unit.
    tLayoutHolder read;
    ASSERT_TRUE(ReadOverlayLayoutXml(text.data(), i32(text.size()), *read.layout));
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        EXPECT_EQ(read.layout->present[i], i == 0 || i == 9 || i == 15) << i;
        for (i32 k = 0; k < read.layout->arrays[i].Count(); ++k)
            EXPECT_EQ(read.layout->arrays[i].At(k)->overlayflags & kOverlayRunTimeFlags, 0);
    }
    FatDetachDrive(0);
    TempDir tmp;
    const std::string image = tmp / "card.img";
    WriteFile(image, card.device.Memory());
    const std::string copy = tmp / "layout.xml";
    std::string out;
    // The number after @@ is the byte offset at which mtools looks for the file system in the
    // image. This step needs mcopy on the host, and the last one xmllint; without them the test
    // fails.
    ASSERT_EQ(Shell("mcopy -i " + Q(image) + "@@16384 ::layout.xml " + Q(copy), &out), 0) << out;
    const std::vector<u8> copied = ReadFile(copy);
    // A FAT reader independent of the unit's own must find the same bytes that GetFile returned.
    EXPECT_EQ(std::string(copied.begin(), copied.end()), text);
    // With --noout xmllint only parses, so this proves the file well-formed and says nothing about
    // its elements.
    EXPECT_EQ(Shell("xmllint --noout " + Q(copy), &out), 0) << out;
}

TEST_F(OverlayFile, AFailedExportLeavesNoFile) {
    using namespace fattest;
    tOverlayItemArray a;
    for (i32 k = 0; k < 99; ++k) a.Append(tOverlayItem());
    SaveOverlayArray(a);
    FormattedCard card(8320);
    ASSERT_TRUE(card.mounted);
    // Sets the limit to the number of writes already made, so the export's first write to the
    // device is meant to fail.
    card.device.failAfterWrites = card.device.writes;
    EXPECT_FALSE(ExportOverlayLayout("A:\\fail.xml"));
    EXPECT_EQ(FatOpenFileCount(), 0);
    // Lifts the limit before looking for the file, so that its absence is judged on a working
    // card.
    card.device.failAfterWrites = -1;
    std::vector<u8> bytes;
    EXPECT_FALSE(GetFile("A:\\fail.xml", &bytes));
    // The directory does not exist, so this export fails on a working card.
    EXPECT_FALSE(ExportOverlayLayout("A:\\nowhere\\x.xml"));
}

TEST_F(OverlayFile, TheDemoLayoutIsTheUnitsOwnForm) {
    const std::string doc = kDemoOverlayLayout;
    tLayoutHolder read;
    ASSERT_TRUE(ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *read.layout));
    // The text must match byte for byte, so an edit to the demo layout has to keep the writer's
    // spacing, element order and number forms.
    EXPECT_EQ(Write(*read.layout), doc);
    const tOverlayItemArray& a = read.layout->arrays[0];
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a.At(0)->ident.data.datatype, 5u);
    EXPECT_EQ(a.At(0)->overlaysize, kOverlayLarge);
    EXPECT_EQ(a.At(1)->ident.data.datatype, 4u);
    EXPECT_EQ(a.At(2)->ident.data.datatype, 3u);
    EXPECT_EQ(a.At(2)->ident.data.datamodifier, 1);
    EXPECT_TRUE(a.At(2)->Has(kOverlayHideWhenAbsent));
    for (i32 k = 0; k < 3; ++k) EXPECT_NE(a.At(k)->ident.data.dataflags & kDataFlagFollowAny, 0);
}

TEST_F(OverlayFile, ImportFromAStreamReadsAtMostOneMebibyte) {
    // Opens a file over a copy of the bytes. The block is released before the import reads, so the
    // file must keep its own hold on the data. A failed ASSERT in here leaves only the lambda, not
    // the test.
    auto streamOf = [](const std::string& bytes, tFileRead& file) {
        u8* block = lib::NewCountedBlock(i32(bytes.size()));
        ASSERT_NE(block, nullptr);
        std::memcpy(block, bytes.data(), bytes.size());
        ASSERT_EQ(file.OpenMemory(block, i32(bytes.size())), 1);
        lib::ReleaseCountedBlock(block);
    };
    {
        tFileRead file;
        streamOf(kDemoOverlayLayout, file);
        ASSERT_TRUE(ImportOverlayLayoutStream(file));
        tOverlayItemArray demo;
        LoadOverlayArray(demo, 0);
        EXPECT_EQ(demo.Count(), 3);
    }
    // Clears the record the good import saved; otherwise the check for an empty record 0 below
    // would fail.
    tInterfaceDataStorage().DeleteAllRecords();
    {
        // The same layout behind a comment that makes the file one byte too long.
        std::string big = kDemoOverlayLayout;
        // The 7 is the length of the comment marks, 4 for the opening and 3 for the closing, so
        // the text ends up at exactly the limit plus one.
        const size_t pad = size_t(kOverlayFileMaxBytes) + 1 - big.size() - 7;
        big.insert(big.find("<overlaydata>"), "<!--" + std::string(pad, 'x') + "-->");
        ASSERT_EQ(big.size(), size_t(kOverlayFileMaxBytes) + 1);
        tFileRead file;
        streamOf(big, file);
        EXPECT_FALSE(ImportOverlayLayoutStream(file));
        EXPECT_EQ(StoredRecord(0), "");
    }
}
