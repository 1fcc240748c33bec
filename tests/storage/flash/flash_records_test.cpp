// File types by extension and the stream forms of the Flash records.
#include "lib/serialize/serialize.h"
#include "storage/flash/file_type.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/interface_flash.h"

#include <gtest/gtest.h>

namespace {

TEST(FlashRecords, FileTypeByExtension) {
    struct tCase {
        const char* name;
        i32 type;
    };
    // The text after the last dot decides, so "a.b.mp3" is 24, and upper and lower case are equal.
    // An unknown or empty extension gives 0. A leading dot is enough, as in ".nav", but a dot in a
    // folder name does not make "nav" an extension.
    const tCase cases[] = {
        {"Chart.NV2", 12}, {"route.nav", 12}, {"a.b.mp3", 24}, {"x.Ap", 43}, {"log.slg", 2}, {"gps.gpx", 32},
        {"noextension", 0}, {"photo.jpeg", 0}, {"dot.", 0}, {"", 0}, {"map.bt5", 1}, {"m.dwn", 47},
        // A name without a dot has no extension, even when the name is one.
        {"txt", 0}, {"nav", 0}, {"CK", 0}, {"ap", 0}, {"NV2", 0}, {"cards/x.d/nav", 0},
        {".nav", 12}, {"x.CK", 44},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(GetFileTypeFromName(c.name), c.type) << c.name;
        // The overload for tString must agree with the one for plain characters in each case.
        EXPECT_EQ(GetFileTypeFromName(tString(c.name)), c.type) << c.name;
    }
}

// A stream over one fixed buffer that is written first and then read. Refill and Flush return
// false, so there is nothing behind the 4096 bytes: a test must fit its records into them.
class tBufferStream : public tSerialize {
public:
    // The member's zero fill runs before the constructor body, so the stream is attached to a
    // buffer already cleared.
    tBufferStream() { Attach(bytes, sizeof bytes); }
    void Rewind() { SetReadPosition(0); }
    u8 bytes[4096] = {};

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override { return false; }
};

TEST(FlashRecords, StreamFormsRoundTrip) {
    tBufferStream s;
    tFlashFileInfo file;
    // The fields get mostly different values, so two fields exchanged between writing and reading
    // would show.
    file.fileId = 42;
    file.size = 12345;
    file.slot = 1;
    file.attributes = 7;
    file.fileType = 15;
    file.name = tString("Demo Sonar Chart.blg");
    file.date = 99;
    file.openForWrite = 1;
    tFlashDeviceInfo device;
    device.deviceType = 4;
    device.present = 1;
    device.status = 1;
    // Needs more than 32 bits, so a form that cuts the size to 32 would lose the leading digit.
    device.totalBytes = 0x123456789ull;
    device.usedBytes = 77;
    device.blockSize = 512;
    device.fileHandleCount = 3;
    device.hasDetails = 1;
    device.details.text = tString("Map directory");
    device.details.d = -5;
    tFlashByteArray bytes;
    const u8 raw[] = {1, 2, 3};
    bytes.bytes = tByteBuffer(raw, 3);
    s << file << device << bytes;
    s << i32(0); // an empty array on the stream

    s.Rewind();
    tFlashFileInfo file2;
    tFlashDeviceInfo device2;
    tFlashByteArray bytes2, untouched;
    // Given two bytes beforehand, because an array that was empty from the start could not show
    // whether a count of 0 clears it.
    untouched.bytes = tByteBuffer(raw, 2);
    // The stream is read in the order it was written; each record begins where the one before it
    // ended.
    s >> file2 >> device2 >> bytes2 >> untouched;
    EXPECT_EQ(file2.fileId, 42u);
    EXPECT_EQ(file2.size, 12345);
    EXPECT_EQ(file2.slot, 1);
    EXPECT_EQ(file2.attributes, 7);
    EXPECT_EQ(file2.fileType, 15);
    EXPECT_TRUE(file2.name == file.name);
    EXPECT_EQ(file2.date, 99);
    EXPECT_EQ(file2.openForWrite, 1);
    EXPECT_EQ(device2.deviceType, 4u);
    EXPECT_EQ(device2.totalBytes, 0x123456789ull);
    EXPECT_EQ(device2.usedBytes, 77u);
    EXPECT_EQ(device2.blockSize, 512);
    EXPECT_TRUE(device2.details.text == device.details.text);
    EXPECT_EQ(device2.details.d, -5);
    ASSERT_EQ(bytes2.Length(), 3u);
    EXPECT_EQ(bytes2.bytes.Data()[2], 3);
    EXPECT_EQ(untouched.Length(), 2u) << "a count of 0 leaves the array as it was";
}

TEST(FlashRecords, MapFolderListDefaults) {
    tMapFolderList list;
    list.SetDefaults();
    EXPECT_TRUE(list.folders[0] == tString("maps\\"));
    EXPECT_TRUE(list.folders[3] == tString("maps\\topo\\"));
    EXPECT_TRUE(list.folders[4].IsEmpty());
    tBufferStream s;
    s << list;
    s.Rewind();
    tString second;
    // The first read takes folder 0 and the second overwrites it with folder 1, the one that is
    // checked.
    s >> second >> second;
    EXPECT_TRUE(second == tString("maps\\basemaps\\"));
}

} // namespace
