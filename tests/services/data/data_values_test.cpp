// The data values registry: matching and selectors, the 10 s validity on the virtual
// clock, unavailable items, depth gated by the model, follow-any re-resolution, water
// distance, and the read-outs in the user's units.
#include "host/identity/model.h"
#include "kernel/virtual_clock.h"
#include "lib/text/text_language.h"
#include "lib/settings/units.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_value_format.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/event_generator_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace data_values_test {

namespace {

std::string Utf8(const tString& s) {
    char out[128];
    s.ToUtf8(out, sizeof out);
    return out;
}

// An item from some device that is not this unit. The unique id alone tells these devices apart,
// so Other(1, ...) and Other(2, ...) are two sources of the same item when type, modifier and
// instance agree.
tDeviceDataIdent Other(u32 uniqueId, u32 type, u8 modifier = 0, u8 instance = 0) {
    tDeviceDataIdent d;
    d.device.deviceclass = 3;
    d.device.devicename = DeviceNameOfModel("other");
    d.device.devicename.SetUniqueId(uniqueId);
    d.device.address = 9;
    d.data = {type, modifier, instance, 0};
    return d;
}

// An item as this unit's own source gives it. The modifier is set before SourceClassOf looks at
// the data, because the device is derived from the finished item.
tDeviceDataIdent Own(u32 type, u8 modifier = 0, u8 instance = 0) {
    tDeviceDataIdent d = DeviceDataIdentOf(type, instance, 0);
    d.data.datamodifier = modifier;
    d.device = DeviceIdentOfClass(SourceClassOf(d.data));
    return d;
}

// An item with a blank device, for lookups with kDataAnyDevice, where the device plays no part.
tDeviceDataIdent Pattern(u32 type, u8 modifier, u8 instance, u8 flags = 0) {
    tDeviceDataIdent d;
    d.data = {type, modifier, instance, flags};
    return d;
}

class DataValues : public ::testing::Test {
protected:
    // The registry, the selected model and the clock are shared by all tests, so each one starts
    // from the product model, no values and virtual time.
    void SetUp() override {
        UseVirtualClock();
        SelectProductModel();
        ClearDataValues();
    }
    void TearDown() override {
        ClearDataValues();
        // The depth test selects other models; the product is put back for whatever runs next.
        SelectProductModel();
        VirtualClockResetForTests();
    }
    static void Wait(u32 ms) { ASSERT_TRUE(AdvanceVirtualTime(ms)); }
    // Drops the found result, so the tests that use it look at the value and its flags. Unless
    // told otherwise it takes any device and ignores the one in d.
    static tDataValue Get(const tDeviceDataIdent& d, u32 selector = kDataAnyDevice) {
        tDataValue v;
        GetDataValue(v, d, selector);
        return v;
    }
};

TEST_F(DataValues, MatchingAndSelectors) {
    ASSERT_TRUE(StoreDataValue(Other(1, kDataTemperature, kTemperatureWater, 0), 11.0));
    ASSERT_TRUE(StoreDataValue(Other(2, kDataTemperature, kTemperatureWater, 0), 12.0));
    ASSERT_TRUE(StoreDataValue(Other(2, kDataTemperature, kTemperatureOutside, 3), 23.0));
    struct tCase {
        const char* what;
        tDeviceDataIdent ident;
        u32 selector;
        bool found;
        f64 value;
    };
    // Type 4 is temperature, with modifier 0 for water and 1 for outside. The first match in the
    // order of storing wins, so 11.0 comes before 12.0. The number 255 matches everything only
    // together with kDataFlagAny; without it, it is an ordinary modifier or instance that nothing
    // here has. Device 1 has no outside item, so kDataThisDevice finds nothing although device 2
    // has one.
    const tCase cases[] = {
        {"any device: the first", Pattern(4, 0, 0), kDataAnyDevice, true, 11.0},
        {"this device", Other(2, 4, 0, 0), kDataThisDevice, true, 12.0},
        {"this device, other instance", Other(1, 4, 1, 3), kDataThisDevice, false, 0.0},
        {"any instance and modifier", Pattern(4, 255, 255, kDataFlagAny), kDataAnyDevice, true, 11.0},
        {"any modifier of instance 3", Pattern(4, 255, 3, kDataFlagAny), kDataAnyDevice, true, 23.0},
        {"255 without the any-flag", Pattern(4, 255, 255), kDataAnyDevice, false, 0.0},
        {"other type", Pattern(3, 0, 0), kDataAnyDevice, false, 0.0},
        {"device ignored by selector 0", Other(7, 4, 1, 3), kDataAnyDevice, true, 23.0},
    };
    for (const tCase& c : cases) {
        tDataValue v;
        EXPECT_EQ(GetDataValue(v, c.ident, c.selector), c.found) << c.what;
        EXPECT_EQ(v.value, c.value) << c.what;
        EXPECT_EQ(v.IsValid(), c.found) << c.what;
        // A miss still names the type that was asked for, with value 0 and not valid.
        if (!c.found) {
            EXPECT_EQ(v.ident.datatype, c.ident.data.datatype) << c.what;
        }
    }
    // A store of the same item and device replaces its value.
    StoreDataValue(Other(1, kDataTemperature), 13.0);
    // Had the store added a second entry, the first one would still answer with 11.0.
    EXPECT_EQ(Get(Pattern(4, 0, 0)).value, 13.0);
}

TEST_F(DataValues, TheDeviceThatServedComesWithTheValue) {
    ASSERT_TRUE(StoreDataValue(Other(1, kDataTemperature), 11.0));
    ASSERT_TRUE(StoreDataValue(Own(kDataTemperature), 12.0));
    tDataValue v;
    tDeviceIdent device;
    // Both sources hold the same item and the own one was stored second, so only kDataThisDevice
    // can lead to 12.0.
    ASSERT_TRUE(GetDataValueAndDevice(v, device, Own(kDataTemperature), kDataThisDevice));
    EXPECT_EQ(v.value, 12.0);
    EXPECT_EQ(device, Own(kDataTemperature).device);
    ASSERT_TRUE(GetDataValueAndDevice(v, device, Pattern(4, 0, 0), kDataAnyDevice));
    EXPECT_EQ(device, Other(1, kDataTemperature).device) << "the first one stored";
    // The device still holds the last match here, so the blank one expected below shows that a
    // miss overwrites it.
    EXPECT_FALSE(GetDataValueAndDevice(v, device, Pattern(3, 0, 0), kDataAnyDevice));
    EXPECT_EQ(device, tDeviceIdent{}) << "none matched: the blank device";
}

TEST_F(DataValues, ValidForTenSecondsAfterTheLastStore) {
    const tDeviceDataIdent t = Other(1, kDataTemperature);
    StoreDataValue(t, 10.0);
    Wait(9995);
    EXPECT_TRUE(Get(t).IsValid());
    // A new store starts the ten seconds again: after the next wait the item is 19990 ms old
    // counted from the first store, but only 9995 ms from this one.
    StoreDataValue(t, 10.5);
    Wait(9995);
    EXPECT_TRUE(Get(t).IsValid());
    // The age is now exactly 10000 ms, which is already too old.
    Wait(5);
    const tDataValue v = Get(t);
    EXPECT_FALSE(v.IsValid());
    EXPECT_EQ(v.value, 10.5); // the last value stays readable
    // An invalid source gives way to a valid one of the same item.
    StoreDataValue(Other(2, kDataTemperature), 20.0);
    // Device 1 comes first in the registry but has run out, so the search passes on to device 2.
    EXPECT_EQ(Get(Pattern(4, 0, 0)).value, 20.0);
}

// A withdrawn item reads as its 10 s had run out (its last value kept, another source of
// the item serving instead) until its next store; one never stored cannot be withdrawn.
TEST_F(DataValues, AWithdrawnItemIsNotValidUntilItsNextStore) {
    const tDeviceDataIdent t = Own(kDataTemperature);
    EXPECT_FALSE(WithdrawDataValue(t));
    StoreDataValue(t, 10.5);
    ASSERT_TRUE(WithdrawDataValue(t));
    // Asks for this device only; with any device, another source could answer in place of the
    // withdrawn one.
    tDataValue v = Get(t, kDataThisDevice);
    EXPECT_FALSE(v.IsValid());
    EXPECT_EQ(v.value, 10.5);
    StoreDataValue(Other(2, kDataTemperature), 20.0);
    EXPECT_EQ(Get(Pattern(4, 0, 0)).value, 20.0);
    // Far less than the ten seconds, so it is the new store and not the passing of time that
    // changes the state.
    Wait(100);
    StoreDataValue(t, 11.0);
    v = Get(t, kDataThisDevice);
    EXPECT_TRUE(v.IsValid());
    EXPECT_EQ(v.value, 11.0);
}

TEST_F(DataValues, UnavailableItems) {
    const tDeviceDataIdent t = Other(1, kDataSpeed, kSpeedPitot);
    StoreDataValue(t, 4.0);
    ASSERT_TRUE(SetDataUnavailable(t, true));
    tDataValue v = Get(t);
    EXPECT_FALSE(v.IsValid());
    EXPECT_TRUE(v.ident.dataflags & kDataFlagUnavailable);
    // Clearing the mark is enough to make the item valid again: the stored value is kept and its
    // time has not run out.
    SetDataUnavailable(t, false);
    EXPECT_TRUE(Get(t).IsValid());
}

TEST_F(DataValues, DepthOnlyWithAnOwnDepthSource) {
    struct tCase {
        const char* model;
        bool depth;
    };
    // A model name that is not known counts as having a depth source, so only a known model can
    // switch depth off.
    for (tCase c : {tCase{"FF100", false}, tCase{"NoSuchUnit", true}}) {
        ClearDataValues();
        SelectProductModel(c.model);
        EXPECT_EQ(HasOwnDepthSource(), c.depth) << c.model;
        EXPECT_EQ(StoreDataValue(Own(kDataDepth), 31.0), c.depth) << c.model;
        const tDataValue v = Get(Own(kDataDepth));
        EXPECT_EQ(v.IsValid(), c.depth) << c.model;
        // A refused depth is not just missing: it reads with the unavailable flag, which tells it
        // from a value that has not come yet.
        EXPECT_EQ((v.ident.dataflags & kDataFlagUnavailable) != 0, !c.depth) << c.model;
        EXPECT_TRUE(StoreDataValue(Own(kDataDepthOther), 5.0)) << c.model; // type 6 is not gated
    }
}

TEST_F(DataValues, FollowAnyResolvesToAPresentSource) {
    tDeviceDataIdent item = Own(kDataTemperature);
    item.data.dataflags = kDataFlagFollowAny;
    EXPECT_FALSE(ResolveDataSource(item)); // nothing present
    // The outside temperature is stored first on purpose: if the order decided, device 5 would be
    // chosen over the exact item of device 6.
    StoreDataValue(Other(5, kDataTemperature, kTemperatureOutside, 2), 7.0);
    StoreDataValue(Other(6, kDataTemperature, kTemperatureWater, 0), 8.0);
    ASSERT_TRUE(ResolveDataSource(item));
    EXPECT_TRUE(SameDevice(item.device, Other(6, 4).device)); // the same item first
    // The flag survives the resolving, so the same item can be resolved again when its source
    // disappears, as happens below.
    EXPECT_EQ(item.data.dataflags, kDataFlagFollowAny);
    EXPECT_EQ(Get(item, kDataThisDevice).value, 8.0);

    Wait(10000); // both absent now; a fresh one of the type only
    StoreDataValue(Other(5, kDataTemperature, kTemperatureOutside, 2), 7.5);
    ASSERT_TRUE(ResolveDataSource(item));
    // With no source left for the exact item, one of the same type is taken, and the item's
    // modifier is rewritten from water to outside.
    EXPECT_EQ(item.data.datamodifier, kTemperatureOutside);
    EXPECT_EQ(Get(item, kDataThisDevice).value, 7.5);
}

TEST_F(DataValues, WaterDistanceFromWaterSpeed) {
    const tDeviceDataIdent speed = Own(kDataSpeed, kSpeedWater);
    const tDeviceDataIdent distance = Pattern(kDataWaterDistance, 0, 0);
    EXPECT_FALSE(Get(distance).IsValid());
    // The first speed only marks a starting point; distance is added between two stores.
    StoreDataValue(speed, 6.0);
    // Each step adds 6 / 3600 nm, and 60 of them make 0.1. The steps of one second keep the speed
    // valid throughout.
    for (int i = 0; i < 60; ++i) { // 6 kn for 60 s: 0.1 nm
        Wait(1000);
        StoreDataValue(speed, 6.0);
    }
    tDataValue v = Get(distance);
    EXPECT_TRUE(v.IsValid());
    EXPECT_NEAR(v.value, 0.1, 1e-9);
    // Over-ground speed does not count; a gap past the validity is not bridged.
    StoreDataValue(Other(1, kDataSpeed, kSpeedOverGround), 20.0);
    // The water speed runs out during this wait. Bridging the gap at 6 kn would add 10 * 6 / 3600,
    // about 0.0167 nm, far beyond the tolerance.
    Wait(10000);
    StoreDataValue(speed, 6.0);
    EXPECT_NEAR(Get(distance).value, 0.1, 1e-9);
    // The reset clears the distance but keeps the last speed as a starting point, so the next
    // store averages 6 and 12 kn.
    ResetWaterDistance();
    Wait(1000);
    StoreDataValue(speed, 12.0); // trapezoid: 9 kn for 1 s
    EXPECT_NEAR(Get(distance).value, 9.0 / 3600.0, 1e-12);
}

TEST_F(DataValues, EventGeneratorHookStoresTheSupplyVoltage) {
    // The hook takes hundredths of a volt, so 1234 is stored as 12.34.
    StoreEventGeneratorDataValue(kDataVoltage, 1234.0, kDataFlagValid);
    const tDataValue v = Get(Pattern(kDataVoltage, 0, 0));
    EXPECT_TRUE(v.IsValid());
    EXPECT_DOUBLE_EQ(v.value, 12.34);
    EXPECT_EQ(Get(Own(kDataVoltage), kDataThisDevice).value, v.value); // the unit's own board
}

TEST_F(DataValues, FormatsInTheUsersUnits) {
    struct tCase {
        u32 type;
        u8 modifier;
        f64 value;
        i32 choice;
        i32 unitChoice;
        const char* text;
        const char* unit;
        const char* label;
    };
    // Values are held in feet, degrees Celsius, knots, nautical miles and volts, and are converted
    // only for the text: 12 ft are 2.0 fathoms or 3.66 m, shown as 3.7, and 5.2 kn are 5.98 mph,
    // shown as 6.0. Voltage is shown in V.
    const tCase cases[] = {
        {kDataDepth, 0, 12.0, kUnitsDepth, kDepthFeet, "12.0", "ft", "Depth"},
        {kDataDepth, 0, 12.0, kUnitsDepth, kDepthFathoms, "2.0", "fa", "Depth"},
        {kDataDepth, 0, 12.0, kUnitsDepth, kDepthMetres, "3.7", "m", "Depth"},
        {kDataTemperature, 0, 10.0, kUnitsTemperature, kTemperatureFahrenheit, "50.0", "\xC2\xB0" "F", "Water Temp"},
        {kDataTemperature, 1, 10.0, kUnitsTemperature, kTemperatureCelsius, "10.0", "\xC2\xB0" "C", "Outside Temp"},
        {kDataTemperature, 3, 10.0, kUnitsTemperature, kTemperatureKelvin, "283.1", "K", "Engine Room Temp"},
        {kDataSpeed, 1, 5.2, kUnitsSpeed, 0, "6.0", "mph", "Water Speed"},
        {kDataSpeed, 0, 5.2, kUnitsSpeed, 1, "5.2", "kn", "Over Ground Speed"},
        {kDataSpeed, 2, 5.2, kUnitsSpeed, 2, "9.6", "km/h", "Pitot Speed"},
        {kDataWaterDistance, 0, 2.0, kUnitsDistance, 2, "3.7", "km", "Water Distance"},
        {kDataVoltage, 0, 13.26, kUnitsDistance, 0, "13.3", "V", "Voltage"},
    };
    for (const tCase& c : cases) {
        UnitsSettings units;
        // choice picks the kind of quantity and unitChoice the unit for it; the other kinds stay
        // at their defaults.
        units.choice[c.choice] = c.unitChoice;
        tDataValue v;
        v.ident = {c.type, c.modifier, 0, kDataFlagValid};
        v.value = c.value;
        tDataValueText out;
        FormatDataValue(v, units, 0, out);
        EXPECT_EQ(Utf8(out.value), c.text) << c.label;
        EXPECT_EQ(Utf8(out.unit), c.unit) << c.label;
        EXPECT_EQ(Utf8(out.label), c.label);
        EXPECT_EQ(out.absent, 0) << c.label;

        // The value stays in place and only the valid flag goes, so the dashes follow from the
        // flag, and the text left in out must be replaced.
        v.ident.dataflags = 0;
        FormatDataValue(v, units, 0, out);
        EXPECT_EQ(Utf8(out.value), "-.-") << c.label;
        EXPECT_EQ(out.absent, 1) << c.label;
    }
    // The language's decimal mark, and a value's own name.
    tDataValue v;
    // With the own-name flag the label comes from the value's text, "Bow", and not from the
    // catalogue name of the type.
    v.ident = {kDataDepth, 0, 0, kDataFlagValid | kDataFlagOwnName};
    v.value = 1.25;
    v.text = tString("Bow");
    tDataValueText out;
    FormatDataValue(v, UnitsSettings{}, 4, out);
    EXPECT_EQ(Utf8(out.value), std::string("1") + DecimalCharOf(4) + "2");
    EXPECT_EQ(Utf8(out.label), "Bow");
}

TEST_F(DataValues, FormatsWhatTheRegistryHolds) {
    StoreDataValue(Own(kDataSpeed, kSpeedWater), 5.2);
    tDataValueText out;
    // This form looks the item up itself and returns whether there was a value to show.
    EXPECT_TRUE(FormatDataValue(Pattern(kDataSpeed, kSpeedWater, 0), kDataAnyDevice, 0, out));
    EXPECT_EQ(out.absent, 0);
    // A type that was never stored gives false, but out is still filled with the dashes, so a
    // caller can draw it either way.
    EXPECT_FALSE(FormatDataValue(Pattern(kDataTemperature, 0, 0), kDataAnyDevice, 0, out));
    EXPECT_EQ(Utf8(out.value), "-.-");
    EXPECT_EQ(out.absent, 1);
}

} // namespace

} // namespace data_values_test
