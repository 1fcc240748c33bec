// What the software update window reads of an update file's header and shows for each
// state of the download's status block.
#include "systemui/software_update/software_update_window.h"

#include "tests/support/string_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A length of 0 takes the default-constructed buffer, since data() of an empty vector need not
// point at anything.
tByteBuffer Bytes(u32 length, u8 fill) {
    std::vector<u8> bytes(length, fill);
    return length ? tByteBuffer(bytes.data(), length) : tByteBuffer();
}

// The word's bytes that fall inside the buffer.
void PutWord(tByteBuffer& buffer, u32 offset, u32 value) {
    // Low byte goes first, and the bound is checked for each byte: at offset 12 a 13-byte buffer
    // takes only the lowest byte, a 10-byte one takes nothing.
    for (u32 i = 0; i < 4 && offset + i < buffer.Length(); ++i) buffer.Data()[offset + i] = u8(value >> (8 * i));
}

TEST(UpdateHeader, CopiesWhatTheBufferHoldsAndReadsTheUserDataWordFromSixteenBytesOn) {
    struct tCase {
        u32 length;
        u32 word; // put at 12..15, as far as the buffer reaches
        bool userData;
    };
    // 15 against 16 bytes marks the edge where the whole word is present. The values 2 and 0x100
    // show that a word which is merely nonzero does not count as user data.
    const tCase cases[] = {
        // A word cut short reads 1 if the zeros after the data counted.
        {0, 0, false}, {10, 1, false}, {13, 1, false}, {15, 1, false}, {16, 1, true}, {16, 2, false},
        {16, 0x100, false}, {256, 1, true}, {300, 1, true}, {300, 0, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.length);
        // A nonzero fill keeps copied bytes distinguishable from the zeros expected after the
        // data.
        tByteBuffer data = Bytes(c.length, 0xA5);
        PutWord(data, kUpdateUserDataWordOffset, c.word);
        const tUpdateHeader header = ReadUpdateHeader(data);
        EXPECT_EQ(header.userData, c.userData);
        const u32 held = c.length < kUpdateHeaderBytes ? c.length : kUpdateHeaderBytes;
        for (u32 i = 0; i < kUpdateHeaderBytes; ++i) {
            // Testing i against held also keeps the read of data inside a short buffer.
            const u8 expected = i < held ? data.Data()[i] : 0;
            ASSERT_EQ(header.bytes[i], expected) << "byte " << i;
        }
    }
}

TEST(UpdateView, LinesAndBarForEachStateOfTheDownload) {
    struct tCase {
        const char* name;
        tDownloadStatus status;
        u8 shownOnce, write, read;
        std::string line1, line2;
        i32 bar;
        bool receiving;
    };
    // Each row sets only the fields that matter to it; the rest keep the defaults of
    // tDownloadStatus, which the "waiting" row uses unchanged.
    auto status = [](auto&& set) {
        tDownloadStatus s;
        set(s);
        return s;
    };
    const tCase cases[] = {
        {"waiting", {}, 0, 0, 0, "Waiting for serial data", "", -1, false},
        {"writing", status([](auto& s) { s.receivedCount = 3; }), 0, 1, 1, "Writing data to memory", "", -1, false},
        {"loading", status([](auto& s) { s.receivedCount = 3; }), 0, 0, 1, "Loading data from memory", "", -1, false},
        {"wrong product", status([](auto& s) {
             // Success is set as well, so this row fixes the precedence: a wrong product hides it.
             // The 255 must print as an unsigned number.
             s.receivedCount = 9;
             s.wrongProduct = 1;
             s.success = 1;
             s.productByte1 = 7;
             s.productByte2 = 255;
         }),
         0, 0, 0, "Wrong product (7,255 != 2,104)", "", -1, false},
        {"success", status([](auto& s) {
             // No total is set, so the 100 comes from the success state and not from a division.
             s.receivedCount = 9;
             s.success = 1;
         }),
         0, 0, 0, "Success!", "", 100, false},
        {"crc failed", status([](auto& s) { s.receivedCount = 9; }), 0, 0, 0, "CRC Failed", "", -1, false},
        // Once seen, an ended download with no count left is not "waiting" again.
        {"ended after shown", {}, 1, 0, 0, "CRC Failed", "", -1, false},
        {"receiving packets", status([](auto& s) {
             s.updateReceiving = 1;
             s.packetMode = 1;
             s.receivedCount = 30;
             s.totalCount = 120;
             s.packetsReceived = 5;
             s.packetsTotal = 20;
             s.bufferSize = 4096;
         }),
         0, 0, 0, "30/120", "Receiving Packets\n5 / 20\n\nBuffer status:\n30 / 4096", 25, true},
        {"receiving blocks", status([](auto& s) {
             // Without packet mode the bar comes from the counts: 30 * 100 / 40 = 75.
             s.updateReceiving = 1;
             s.receivedCount = 30;
             s.totalCount = 40;
         }),
         0, 0, 0, "30/40", "Receiving Update Data.", 75, true},
        {"no total yet", status([](auto& s) {
             // A total of 0 must give an empty bar instead of a division by zero.
             s.updateReceiving = 1;
             s.receivedCount = 30;
         }),
         0, 0, 0, "30/0", "Receiving Update Data.", 0, true},
        {"user data", status([](auto& s) {
             s.userDataReceiving = 1;
             s.receivedCount = 1;
             s.totalCount = 4;
         }),
         0, 0, 0, "1/4", "Receiving User Data.", 25, true},
        {"both: user data's line", status([](auto& s) {
             s.updateReceiving = 1;
             s.userDataReceiving = 1;
             s.receivedCount = 2;
             s.totalCount = 4;
         }),
         0, 0, 0, "2/4", "Receiving User Data.", 50, true},
        // Counts near the top of u32 neither overflow nor pass the bar's end.
        {"large counts", status([](auto& s) {
             // 4000000000 * 100 does not fit in 32 bits, and the quotient just below 100 is cut to
             // 99, not rounded up.
             s.updateReceiving = 1;
             s.receivedCount = 4000000000u;
             s.totalCount = 4000000001u;
         }),
         0, 0, 0, "4000000000/4000000001", "Receiving Update Data.", 99, true},
        {"more than expected", status([](auto& s) {
             s.updateReceiving = 1;
             s.receivedCount = 50;
             s.totalCount = 40;
         }),
         0, 0, 0, "50/40", "Receiving Update Data.", 100, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tUpdateView view = UpdateViewOf(c.status, c.shownOnce, c.write, c.read, 0);
        EXPECT_EQ(Utf8Of(view.line1), c.line1);
        EXPECT_EQ(Utf8Of(view.line2), c.line2);
        EXPECT_EQ(view.bar, c.bar);
        EXPECT_EQ(view.receiving, c.receiving);
        // The program's name is expected exactly while receiving, so it shares that column.
        EXPECT_EQ(view.programName, c.receiving);
    }
}

} // namespace
