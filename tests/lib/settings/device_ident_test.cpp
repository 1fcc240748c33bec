// Data and device identities: stream forms and comparators.
#include "lib/settings/device_ident.h"
#include "lib/settings/packed_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The braces pick the vector's iterator-range constructor, because pointers do not convert to u8,
// so the result is a copy of the content bytes.
std::vector<u8> Bytes(const tPackedOptions& p) { return {p.Content(), p.Content() + p.ContentLength()}; }

// The small fields hold different values, so a codec that swaps two of them cannot pass the layout
// check. The last NAME byte, 0x8A, has its top bit set on purpose: that is the bit the writer
// drops.
tDeviceDataIdent Sample() {
    tDeviceDataIdent d;
    d.device.deviceclass = 1;
    d.device.devicetype = 10;
    d.device.devicename = {0x12345678, 0xF0, 0xDE, 0xBC, 0x8A};
    d.device.address = 7;
    d.device.deviceflags = 3;
    d.data = {5, 2, 4, 0x11};
    return d;
}

// The stream order differs from the order of the initialisers: address comes before class, and
// instance before modifier. Multi-byte values go out low byte first, so 0x12345678 starts with
// 0x78.
TEST(DeviceIdentStream, LayoutOfADeviceDataIdent) {
    tPackedOptions p;
    p << Sample();
    const std::vector<u8> expected = {0x78, 0x56, 0x34, 0x12, 0xF0, 0xDE, 0xBC, 0x0A, // NAME, bit 63 dropped
                                      7,    1,    0,    3,    10,   0,                // address, class, flags, type
                                      5,    0,    4,    2,    0x11};                  // type, instance, modifier, flags
    EXPECT_EQ(Bytes(p), expected);
    tDeviceDataIdent back;
    p >> back;
    // The content is 19 bytes: 8 for the NAME, 6 for the rest of the device and 5 for the data
    // part. The reader must take no more than that.
    EXPECT_FALSE(p.ReadPastEnd());
    // Equality holds although the stream carries 0x0A for the last NAME byte. The device reader
    // starts from a NAME with the top bit set, and 0x0A with that bit gives 0x8A again.
    EXPECT_EQ(back, Sample());
}

// Each case loads raw bytes and reads them over the same prefilled identity, so a field that the
// stream does not reach shows its old value.
TEST(DeviceIdentStream, ReaderRules) {
    struct tCase {
        const char* what;
        std::vector<u8> bytes;
        tDataIdent expected;
    };
    // In the first case the flag byte 0x12 loses 0x02 and becomes 0x10. The type is two bytes read
    // as a signed 16-bit number, so FF FF becomes 0xFFFFFFFF and 00 80 becomes 0xFFFF8000.
    const tCase cases[] = {
        {"valid flag dropped", {3, 0, 1, 2, 0x02 | 0x10}, {3, 2, 1, 0x10}},
        {"type sign-extended", {0xFF, 0xFF, 0, 0, 0}, {0xFFFFFFFF, 0, 0, 0}},
        {"type 0x8000", {0x00, 0x80, 0, 0, 0}, {0xFFFF8000, 0, 0, 0}},
        {"short stream keeps the rest", {4, 0}, {4, 9, 8, 0x40}},
        {"empty stream keeps all", {}, {70000, 9, 8, 0x40}},
    };
    for (const tCase& c : cases) {
        tPackedOptions p;
        p.Load(c.bytes.data(), i32(c.bytes.size()));
        // 70000 does not fit in 16 bits. If the reader stored anything into the type on an empty
        // stream, the value could not come back as 70000.
        tDataIdent d{70000, 9, 8, 0x40};
        p >> d;
        EXPECT_EQ(d, c.expected) << c.what;
    }
}

// The writer masks the flag as well as the reader: 0x82 goes out as 0x80. The flags are the fifth
// byte, after the two type bytes, the instance and the modifier.
TEST(DeviceIdentStream, ValidFlagIsNeverWritten) {
    tPackedOptions p;
    p << tDataIdent{4, 0, 0, 0x02 | 0x80};
    const std::vector<u8> bytes = Bytes(p);
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes[4], 0x80);
}

// The writer clears the top bit, so 0xFF travels as 0x7F. The NAME reader then merges in the bit
// its target already had: 0x7F for a target of 0x00 and 0xFF for a target of 0x80.
TEST(DeviceIdentStream, NameKeepsItsOwnTopBit) {
    for (u8 own : {u8(0x00), u8(0x80)}) {
        tPackedOptions p;
        tDeviceName written;
        written.systemAndIndustry = 0xFF;
        p << written;
        tDeviceName n;
        n.systemAndIndustry = own;
        p >> n;
        EXPECT_EQ(n.systemAndIndustry, 0x7F | own);
    }
    // A device reader starts from the blank device, whose NAME has the bit set.
    tPackedOptions p;
    tDeviceIdent d;
    d.devicename.systemAndIndustry = 0x05;
    p << d;
    tDeviceIdent back;
    // Clearing the byte first shows that the device reader resets its target before reading. If it
    // kept the target's own bit, the result would be 0x05 and not 0x85.
    back.devicename.systemAndIndustry = 0;
    p >> back;
    EXPECT_EQ(back.devicename.systemAndIndustry, 0x85);
}

// Only the NAME is in the stream. The target starts as a filled device with address 7, so values
// left over from it would be noticed; a device reader gives blank values here, whereas the data
// reader keeps the old ones.
TEST(DeviceIdentStream, ShortDeviceReadGivesTheBlankRest) {
    tPackedOptions p;
    p << Sample().device.devicename;
    tDeviceIdent d = Sample().device;
    p >> d;
    EXPECT_EQ(d.deviceclass, tDeviceIdent::kNoDeviceClass);
    EXPECT_EQ(d.devicetype, tDeviceIdent::kDefaultDeviceType);
    EXPECT_EQ(d.address, 0xFF);
    EXPECT_EQ(d.devicename.word0, 0x12345678u);
}

// Each case copies the base NAME, changes one part and states whether the two still count as the
// same device.
TEST(DeviceIdentCompare, NamesIgnoreInstanceSystemInstanceAndReserved) {
    const tDeviceName base{0x12345678, 1, 2, 3, 0x25};
    struct tCase {
        const char* what;
        void (*change)(tDeviceName&);
        bool same;
    };
    const tCase cases[] = {
        {"instance", [](tDeviceName& n) { n.instance = 9; }, true},
        {"system instance", [](tDeviceName& n) { n.SetSystemInstance(0xF); }, true},
        {"reserved", [](tDeviceName& n) { n.SetReserved(1); }, true},
        {"unique id", [](tDeviceName& n) { n.SetUniqueId(n.UniqueId() ^ 1); }, false},
        {"manufacturer", [](tDeviceName& n) { n.SetManufacturerCode(2047); }, false},
        {"function", [](tDeviceName& n) { n.function = 9; }, false},
        {"class code", [](tDeviceName& n) { n.classCode = 9; }, false},
        {"industry group", [](tDeviceName& n) { n.SetIndustryGroup(7); }, false},
    };
    for (const tCase& c : cases) {
        tDeviceName other = base;
        c.change(other);
        EXPECT_EQ(SameDevice(base, other), c.same) << c.what;
        // The same pair goes through the device overload too, which must agree with the NAME
        // overload in each case.
        tDeviceIdent a, b;
        a.devicename = base;
        b.devicename = other;
        b.deviceclass = 0; // devices compare by NAME only
        EXPECT_EQ(SameDevice(a, b), c.same) << c.what;
    }
}

// The type must be equal in any case. Flag 0x08 in the pattern turns a 255 in modifier or instance
// into "any value", separately for each of the two. Without the flag 255 is an ordinary number, so
// 3/7 does not match 255/255 but 255/255 does. With the flag, a value other than 255 must still be
// equal, so modifier 2 fails against 3.
TEST(DeviceIdentCompare, DataPatterns) {
    struct tCase {
        tDataIdent item;
        tDataIdent pattern;
        bool match;
    };
    const tCase cases[] = {
        {{4, 3, 7, 0}, {4, 255, 255, 0x08}, true},
        {{4, 0, 0, 0}, {4, 255, 255, 0x08}, true},
        {{5, 0, 0, 0}, {4, 255, 255, 0x08}, false},
        {{4, 3, 7, 0}, {4, 255, 255, 0}, false},
        {{4, 255, 255, 0}, {4, 255, 255, 0}, true},
        {{4, 3, 7, 0}, {4, 3, 255, 0x08}, true},
        {{4, 2, 7, 0}, {4, 3, 255, 0x08}, false},
        {{4, 3, 7, 0}, {4, 255, 7, 0x08}, true},
        {{4, 3, 7, 0x42}, {4, 3, 7, 0}, true}, // the item's flags do not count
    };
    for (const tCase& c : cases) {
        // The casts make the byte fields print as numbers; a stream would show them as characters.
        EXPECT_EQ(MatchesData(c.item, c.pattern), c.match)
            << c.item.datatype << "/" << int(c.item.datamodifier) << "/" << int(c.item.datainstance) << " vs "
            << int(c.pattern.datamodifier) << "/" << int(c.pattern.datainstance) << "/" << int(c.pattern.dataflags);
    }
    // Both halves have to match. The data pattern accepts the sample's 5/2/4, and then a different
    // function in the NAME alone is enough to refuse the item.
    tDeviceDataIdent item = Sample(), pattern = Sample();
    pattern.data = {5, 255, 255, 0x08};
    EXPECT_TRUE(MatchesDeviceData(item, pattern));
    pattern.device.devicename.function = 1;
    EXPECT_FALSE(MatchesDeviceData(item, pattern));
}

} // namespace
