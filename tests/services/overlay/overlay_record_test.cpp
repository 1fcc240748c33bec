// Record 84, the stored form of an overlay array: round trips, the count limits and a
// record cut short.
#include "services/overlay/overlay_record.h"

#include "lib/settings/packed_options.h"

#include "same_overlay_item.h"

#include <gtest/gtest.h>

namespace {

// Writes arrays of overlay items as packed records, reads them back and compares item by item,
// also after changing the count word or cutting the bytes. Item derives every value from its
// number, so the expected item can be rebuilt at any position without keeping the original.
tOverlayItem Item(i32 n) {
    tDeviceDataIdent ident;
    ident.data.datatype = u32(n % 8);
    ident.data.datainstance = u8(n);
    // Differs for every n, so swapped items are noticed although the data type repeats every 8.
    ident.device.devicename.word0 = 0x1000u + u32(n);
    tOverlayItem item(ident, n % 4, n % 3, n & 1, n & 2, n & 4);
    item.overlayflags |= 0x0040;
    item.x = i16(n * 3);
    item.y = i16(n * 5);
    item.width = i16(60 + n);
    item.height = i16(-n); // signed
    return item;
}

tOverlayItemArray Array(i32 n) {
    tOverlayItemArray a;
    for (i32 i = 0; i < n; ++i) a.Append(Item(i));
    return a;
}

// The stored bytes of a record of `count` items, with the count word replaced.
void Stored(tPackedOptions& o, i32 items, u16 count) {
    WriteOverlayRecord(o, Array(items));
    // The count is stored low byte first: 99 becomes 63 00 in hex.
    o.Buffer()[0] = u8(count);
    o.Buffer()[1] = u8(count >> 8);
}

} // namespace

TEST(OverlayRecord, ItemsRoundTripInOrder) {
    for (i32 n : {1, 2, 17, 99}) {
        tPackedOptions o;
        WriteOverlayRecord(o, Array(n));
        // 2 + n * (19-byte identity + 14)
        EXPECT_EQ(o.ContentLength(), 2 + n * 33);
        tOverlayItemArray back;
        EXPECT_TRUE(ReadOverlayRecord(o, back));
        ASSERT_EQ(back.Count(), n);
        for (i32 i = 0; i < n; ++i) ExpectSameStoredFields(*back.At(i), Item(i));
    }
}

TEST(OverlayRecord, CountOutsideOneTo99GivesAnEmptyBlankArray) {
    struct Case {
        u16 count;
        i32 items;
    };
    const Case cases[] = {{0, 0}, {100, 0}, {0xFFFF, 0}, {99, 99}, {1, 1}};
    for (const Case& c : cases) {
        tPackedOptions o;
        Stored(o, c.count < 100 ? c.count : 100, c.count);
        // Starts from a filled array, so the test can tell a reset from fields merely left alone.
        // The instance is expected to survive in every case.
        tOverlayItemArray back = Array(3);
        back.layout = {1, 2, 3, 4};
        back.drawCount = 9;
        back.instance = 5;
        EXPECT_EQ(ReadOverlayRecord(o, back), c.items > 0) << c.count;
        EXPECT_EQ(back.Count(), c.items) << c.count;
        if (c.items == 0) {
            EXPECT_EQ(back.layout, (tOverlayRect{0, 0, 479, 479}));
            EXPECT_EQ(back.drawCount, 0u);
        }
        EXPECT_EQ(back.instance, 5);
    }
}

TEST(OverlayRecord, AShortRecordKeepsOnlyTheItemsBeforeTheCut) {
    tPackedOptions whole;
    WriteOverlayRecord(whole, Array(3));
    // Starts at 2 so the count word is whole and still promises three items. Of 101 bytes, a cut
    // at 34 keeps none, 35 keeps one and 100 keeps two; the read reports failure each time.
    for (i32 cut = 2; cut < whole.ContentLength(); ++cut) {
        tPackedOptions o;
        ASSERT_TRUE(o.Load(whole.Content(), cut));
        tOverlayItemArray back;
        EXPECT_FALSE(ReadOverlayRecord(o, back));
        const i32 complete = (cut - 2) / 33;
        ASSERT_EQ(back.Count(), complete) << "cut at " << cut;
        for (i32 i = 0; i < complete; ++i) ExpectSameStoredFields(*back.At(i), Item(i));
    }
}
