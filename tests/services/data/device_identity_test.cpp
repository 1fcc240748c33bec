// The catalogue texts, source classes, the unit's NAME and the identity constructors.
#include "host/identity/model.h"
#include "kernel/array.h"
#include "lib/serialize/checksum.h"
#include "services/data/data_catalogue.h"
#include "services/data/device_identity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace device_identity_test {

namespace {

// The returned string ends at the first zero byte, so this relies on ToUtf8 terminating its output
// within the 128 bytes.
std::string Utf8(const tString& s) {
    char out[128];
    s.ToUtf8(out, sizeof out);
    return out;
}

TEST(DataCatalogue, TextsOfEachType) {
    struct tCase {
        u32 type;
        const char* name;
        const char* abbreviation;
        const char* description;
    };
    // Types 8, 9 and 0xFFFFFFFF pin the fallback: a type beyond the described ones gets dashes,
    // not an empty text. Type 3 is the odd row, with a description only.
    const tCase cases[] = {
        {0, "Internal Temp.", "ITR:T", "The internal temperature of the product according to the thermistor."},
        {1, "Thermistor Resistance", "THR:RS", "The resistance across the thermistor."},
        {2, "Voltage", "Volts", "The current battery voltage."},
        {3, "", "", "Speed"},
        {4, "Temp", "T", "Temperature"},
        {5, "Depth", "DPH", "The water depth measured from transducer soundings."},
        {6, "Depth", "DPH", "The water depth measured from transducer soundings."},
        {7, "Water Distance", "W DST", "The distance traveled in water as measured by the paddle wheel."},
        {8, "---", "---", "---"},
        {9, "---", "---", "---"},
        {0xFFFFFFFF, "---", "---", "---"},
    };
    for (const tCase& c : cases) {
        EXPECT_STREQ(DataTypeName(0, c.type), c.name) << c.type;
        EXPECT_STREQ(DataTypeAbbreviation(0, c.type), c.abbreviation) << c.type;
        EXPECT_STREQ(DataTypeDescription(0, c.type), c.description) << c.type;
    }
}

// A caller can list a type's modifiers by counting up from 0 until the label is empty. Speed
// reaches that end at index 3, temperature at index 4.
TEST(DataCatalogue, ModifierLabelsEndWithAnEmptyOne) {
    const char* speed[] = {"Over Ground", "Water", "Pitot", ""};
    const char* temperature[] = {"Water", "Outside", "Inside", "Engine Room", ""};
    for (u32 m = 0; m < 4; ++m) EXPECT_STREQ(DataModifierLabel(0, kDataSpeed, m), speed[m]);
    for (u32 m = 0; m < 5; ++m) EXPECT_STREQ(DataModifierLabel(0, kDataTemperature, m), temperature[m]);
    // Here the first label is already empty, so such a walk ends at once.
    for (u32 type : {0u, 1u, 2u, 5u, 6u, 7u, 9u}) EXPECT_STREQ(DataModifierLabel(0, type, 0), "") << type;
    // The modifier's text and a space come before the type's word. Speed has an empty catalogue
    // name yet still reads Water Speed, and depth, having no modifier, gets no leading space.
    EXPECT_EQ(Utf8(DataItemLabel(0, {kDataTemperature, kTemperatureWater, 0, 0})),
              "Water Temp");
    EXPECT_EQ(Utf8(DataItemLabel(0, {kDataSpeed, kSpeedWater, 0, 0})), "Water Speed");
    EXPECT_EQ(Utf8(DataItemLabel(0, {kDataDepth, 0, 0, 0})), "Depth");
}

TEST(DataSources, SourceClassOfEachItem) {
    struct tCase {
        u32 type;
        u8 modifier;
        u32 sourceClass;
    };
    // Type 3 is where the modifier decides: 1 gives class 0, while 0 and 2 give class 3. Type 4
    // stays in class 1 for both modifiers tried.
    const tCase cases[] = {
        {3, 1, 0}, {3, 0, 3}, {3, 2, 3}, {4, 0, 1}, {4, 3, 1}, {5, 0, 0}, {7, 0, 0}, {6, 0, 0},
        {0, 0, 2}, {1, 0, 2}, {2, 5, 2}, {8, 0, 3}, {9, 0, 3}, {0xFFFFFFFF, 0, 3},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(SourceClassOf({c.type, c.modifier, 0, 0}), c.sourceClass) << c.type << "/" << int(c.modifier);
}

TEST(DataSources, TheUnitsNameComesFromItsModel) {
    // Without a product row the first entry of the model table supplies the name, and the
    // expectation must make the same choice.
    const char* model = GetProductModelRow() ? GetProductModelRow()->name : GetModelTable()[0].name;
    const tDeviceName n = UnitDeviceName();
    // The mask keeps the low 21 bits of the checksum, so the id is at most 2097151. The length
    // leaves out the terminating zero.
    EXPECT_EQ(n.UniqueId(), Crc32Value(model, i32(std::strlen(model)), 0) & 0x1FFFFF);
    EXPECT_EQ(n.ManufacturerCode(), kUnitManufacturerCode);
    EXPECT_FALSE(n.IsNone());
    EXPECT_FALSE(SameDevice(DeviceNameOfModel("A"), DeviceNameOfModel("B")));
}

TEST(DataSources, DeviceOfEachClass) {
    for (u32 c = 0; c <= 4; ++c) {
        const tDeviceIdent d = DeviceIdentOfClass(c);
        EXPECT_EQ(d.deviceclass, c);
        EXPECT_EQ(d.devicetype, c == 0 ? 10u : 14u);
        EXPECT_EQ(d.deviceflags, 0);
        // Classes 0 to 2 stand for the unit itself, with its own name and address 0. Classes 3 and
        // 4 have no name and the address 0xFF.
        if (c <= 2) {
            EXPECT_EQ(d.devicename, UnitDeviceName());
            EXPECT_EQ(d.address, 0);
        } else {
            EXPECT_TRUE(d.devicename.IsNone());
            EXPECT_EQ(d.address, 0xFF);
        }
    }
    // One past the last class gives the default identity instead of a device with class 5.
    EXPECT_EQ(DeviceIdentOfClass(5), tDeviceIdent{});
}

TEST(DataSources, Constructors) {
    const tDeviceDataIdent none = DeviceDataIdentOf(9, 0, 0);
    EXPECT_EQ(none.device.deviceclass, 3u); // the layout store's default keeps the blank class 4
    EXPECT_EQ(none.data, (tDataIdent{9, 0, 0, 0}));

    const tDeviceDataIdent depth = DeviceDataIdentOf(5, 2, 7);
    // The second argument lands in the third field, not in the modifier. The third argument, 7,
    // yields kDataFlagFollowAny, where the 0 above left that field 0.
    EXPECT_EQ(depth.data, (tDataIdent{5, 0, 2, kDataFlagFollowAny}));
    EXPECT_EQ(depth.device, DeviceIdentOfClass(0));

    tDataValue value;
    // Built from a value, the ident is carried over whole, flags 0x41 included; only the device is
    // derived, from type and modifier.
    value.ident = {kDataSpeed, kSpeedWater, 3, 0x41};
    const tDeviceDataIdent speed = DeviceDataIdentOf(value);
    EXPECT_EQ(speed.data, value.ident);
    EXPECT_EQ(speed.device, DeviceIdentOfClass(0));
    value.ident.datamodifier = kSpeedOverGround;
    EXPECT_EQ(DeviceDataIdentOf(value).device.deviceclass, 3u);
}

TEST(DataSources, ArraysAreBuiltBlank) {
    struct tCase {
        u32 asked;
        i32 built;
    };
    // A request for 0 elements still builds one, so element 0 can be read whatever count was asked
    // for.
    for (tCase c : {tCase{0, 1}, tCase{1, 1}, tCase{2, 2}, tCase{7, 7}}) {
        tDeviceDataIdent* a = NewDeviceDataIdentArray(c.asked);
        ASSERT_NE(a, nullptr);
        // The count is read back from the pointer alone, so the array has to be freed with
        // DestroyCountedArray and not with a plain delete.
        EXPECT_EQ(CountedArrayCount(a), c.built);
        for (i32 i = 0; i < c.built; ++i) EXPECT_EQ(a[i], tDeviceDataIdent{});
        DestroyCountedArray(a);
    }
    tDataIdent* d = NewDataIdentArray(3);
    // The last of the three is checked, to show that blanking reaches the end. Blank means type 9,
    // which the catalogue shows as dashes.
    EXPECT_EQ(d[2].datatype, 9u);
    DestroyCountedArray(d);
    tDeviceIdent* v = NewDeviceIdentArray(0);
    EXPECT_EQ(v[0].deviceclass, 4u);
    DestroyCountedArray(v);
}

} // namespace

} // namespace device_identity_test
