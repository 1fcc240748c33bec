// Loading an overlay array (stored items or the defaults) and its refresh pass: the
// 5001 ms rule, presence from the data values registry, follow-any re-resolution one item
// per pass, and the save after each pass.
#include "services/overlay/overlay_hooks.h"
#include "services/overlay/overlay_record.h"
#include "services/overlay/overlay_refresh.h"
#include "services/overlay/overlay_store.h"

#include "tests/services/event_generator_fixture.h"
#include "host/identity/model.h"
#include "kernel/virtual_clock.h"
#include "lib/settings/packed_options.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "storage/settings/interface_data_storage.h"

#include <gtest/gtest.h>

namespace overlay_refresh_test {

namespace {

tDeviceDataIdent Other(u32 uniqueId, u32 type, u8 instance = 0) {
    tDeviceDataIdent d;
    d.device.deviceclass = 3;
    d.device.devicename = DeviceNameOfModel("other");
    d.device.devicename.SetUniqueId(uniqueId);
    d.data = {type, 0, instance, 0};
    return d;
}

tOverlayItem ItemOf(u32 type, u8 instance, bool followAny, u8 modifier = 0) {
    tDeviceDataIdent ident;
    ident.data = {type, modifier, instance, 0};
    return tOverlayItem(ident, kOverlaySmall, 0, false, false, followAny);
}

class OverlayRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock();
        UseTestSettingsImage();
        SelectProductModel();
        tInterfaceDataStorage().DeleteAllRecords();
        ClearDataValues();
        SetOverlayHooks({});
    }
    void TearDown() override {
        SetOverlayHooks({});
        ClearDataValues();
        tInterfaceDataStorage().DeleteAllRecords();
        SelectProductModel();
        VirtualClockResetForTests();
    }
    static bool Stored(u16 instance) {
        tPackedOptions o;
        u32 record = kOverlayRecord;
        return tInterfaceDataStorage().ReadItem(&record, i16(instance), o) == 0;
    }
};

} // namespace

TEST_F(OverlayRefresh, AMissingRecordGivesTheDefaultItems) {
    static bool suppress = false;
    for (bool suppressed : {false, true}) {
        suppress = suppressed;
        tOverlayHooks hooks;
        hooks.suppressDefaultTemperature = [] { return suppress; };
        SetOverlayHooks(hooks);
        tOverlayItemArray a;
        a.drawCount = 7;
        LoadOverlayArray(a, 3);
        EXPECT_EQ(a.instance, 3);
        EXPECT_EQ(a.drawCount, 0u);
        ASSERT_EQ(a.Count(), suppressed ? 1 : 2);
        const tOverlayItem& depth = *a.At(0);
        EXPECT_EQ(depth.ident.data.datatype, u32(kDataDepth));
        EXPECT_EQ(depth.ident.device, tDeviceIdent());
        EXPECT_EQ(depth.overlaysize, kOverlayLarge);
        EXPECT_EQ(depth.overlayflags, 0);
        EXPECT_EQ(depth.ident.data.dataflags, kDataFlagFollowAny);
        if (!suppressed) {
            EXPECT_EQ(a.At(1)->ident.data.datatype, u32(kDataTemperature));
            EXPECT_EQ(a.At(1)->overlaysize, kOverlaySmall);
        }
    }
}

TEST_F(OverlayRefresh, AStoredArrayIsLoadedAsStoredEvenWhenEmpty) {
    tOverlayItemArray stored;
    stored.instance = 1;
    stored.Append(ItemOf(kDataSpeed, 0, false));
    SaveOverlayArray(stored);
    tOverlayItemArray a;
    LoadOverlayArray(a, 1);
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a.At(0)->ident.data.datatype, u32(kDataSpeed));
    // A stored count of 0 is an empty array, not the defaults.
    tPackedOptions empty;
    empty << u16(0);
    u32 record = kOverlayRecord;
    tInterfaceDataStorage().WriteItem(&record, 2, empty);
    LoadOverlayArray(a, 2);
    EXPECT_EQ(a.Count(), 0);
}

TEST_F(OverlayRefresh, RunsAfter5001MsOrOnTheSecondDraw) {
    struct Case {
        u32 drawCount;
        u32 elapsed;
        bool runs;
    };
    const Case cases[] = {
        {0, 5000, false}, {0, 5001, true}, {3, 4999, false}, {3, 60000, true}, {1, 0, true}, {1, 5000, true},
    };
    for (const Case& c : cases) {
        tOverlayItemArray a;
        a.Append(ItemOf(kDataVoltage, 0, false));
        a.drawCount = c.drawCount;
        a.lastRefreshMs = 100000;
        EXPECT_EQ(RefreshOverlayArray(a, 100000 + c.elapsed), c.runs) << c.drawCount << " " << c.elapsed;
        EXPECT_EQ(a.lastRefreshMs, c.runs ? 100000 + c.elapsed : 100000u);
    }
    // Two passes 5000 ms apart: the second is skipped; 5001 ms after the first, it runs.
    tOverlayItemArray a;
    a.Append(ItemOf(kDataVoltage, 0, false));
    a.drawCount = 2;
    a.lastRefreshMs = 0;
    EXPECT_TRUE(RefreshOverlayArray(a, 20000));
    EXPECT_FALSE(RefreshOverlayArray(a, 25000));
    EXPECT_TRUE(RefreshOverlayArray(a, 25001));
}

TEST_F(OverlayRefresh, PresenceFollowsTheValidBitAndThePassIsSaved) {
    ASSERT_TRUE(StoreDataValue(Other(1, kDataVoltage), 12.5));
    tOverlayItemArray a;
    a.instance = 4;
    a.Append(ItemOf(kDataVoltage, 0, false));
    a.Append(ItemOf(kDataSpeed, 0, false));
    a.At(1)->overlayflags |= kOverlayPresent; // stale
    a.drawCount = 1;
    ASSERT_TRUE(RefreshOverlayArray(a, 1));
    EXPECT_TRUE(a.At(0)->Has(kOverlayPresent));
    EXPECT_FALSE(a.At(1)->Has(kOverlayPresent));
    EXPECT_TRUE(Stored(4));
    // Ten seconds without a store: the value goes invalid, and so does the presence.
    ASSERT_TRUE(AdvanceVirtualTime(10001));
    a.drawCount = 1;
    RefreshOverlayArray(a, 2);
    EXPECT_FALSE(a.At(0)->Has(kOverlayPresent));
}

TEST_F(OverlayRefresh, AnAbsentWaterTemperatureFollowsAnyAndOneItemIsResolvedPerPass) {
    tOverlayItemArray a;
    a.Append(ItemOf(kDataTemperature, 0, false));                  // water, modifier 0
    a.Append(ItemOf(kDataTemperature, 0, false, kTemperatureInside)); // not water: stays put
    a.Append(ItemOf(kDataVoltage, 1, true));
    a.Append(ItemOf(kDataVoltage, 2, true));
    a.drawCount = 1;
    // Nothing present: the water temperature becomes follow-any, nothing is resolved.
    ASSERT_TRUE(RefreshOverlayArray(a, 1));
    EXPECT_NE(a.At(0)->ident.data.dataflags & kDataFlagFollowAny, 0);
    EXPECT_EQ(a.At(1)->ident.data.dataflags & kDataFlagFollowAny, 0);
    EXPECT_EQ(a.At(2)->ident.device, tDeviceIdent());
    // A voltage from another device: of the two absent follow-any voltage items only the
    // first is pointed at it in this pass, the second in the next.
    const tDeviceDataIdent source = Other(7, kDataVoltage, 0);
    ASSERT_TRUE(StoreDataValue(source, 13.1));
    RefreshOverlayArray(a, 2);
    EXPECT_TRUE(SameDevice(a.At(2)->ident.device, source.device));
    EXPECT_EQ(a.At(3)->ident.device, tDeviceIdent());
    RefreshOverlayArray(a, 3);
    EXPECT_TRUE(SameDevice(a.At(3)->ident.device, source.device));
    // Resolved items are present from the next pass on.
    RefreshOverlayArray(a, 4);
    EXPECT_TRUE(a.At(2)->Has(kOverlayPresent));
    EXPECT_TRUE(a.At(3)->Has(kOverlayPresent));
}

} // namespace overlay_refresh_test
