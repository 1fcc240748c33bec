// The settings menus' actions on a whole unit (bound at start-up as the emulator binds
// them): record 26's advanced and ice mode, record 9's shallow alarm, the sub-menu table, and
// "Restore defaults" running its steps in order and keeping the factory tests' records.
#include "tests/support/unit_harness.h"

#include "lib/settings/packed_options.h"
#include "lib/settings/units.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/menu_item_records.h"
#include "windows/settings_menus/restore_defaults.h"
#include "windows/settings_menus/settings_menu_hooks.h"
#include "windows/settings_menus/settings_menus.h"
#include "windows/settings_menus/sub_menus.h"
#include "windows/window_factory/window_factory_settings.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Gives an empty vector when the read fails, so callers can't tell a missing record from a stored
// empty one. Like Store, it is called inside RunOnTask, as the storage is the running unit's.
Bytes Stored(u32 record) {
    tPackedOptions p;
    if (tInterfaceDataStorage().ReadItem(&record, 0, p) != 0) return {};
    return Bytes(p.Content(), p.Content() + p.ContentLength());
}

void Store(u32 record, const Bytes& bytes) {
    tPackedOptions p;
    p.Write(bytes.data(), i32(bytes.size()));
    tInterfaceDataStorage().WriteItem(&record, 0, p);
}

// Runs a record's slot as a menu would (on a task of the unit); its result.
i32 RunSlot(tUnitHarness& unit, u32 item, u32 slot, u32 code = 6) {
    // Stays -1 if the task never ran, which can't be mistaken for the 0 and 1 the tests expect.
    i32 result = -1;
    EXPECT_TRUE(unit.RunOnTask([&] {
        tMenuCall call;
        call.code = code;
        result = RunMenuSlot(MenuRecordType(item), slot, call);
    }));
    return result;
}

class SettingsMenusUnit : public UnitHarnessTest {};

// Slot 0 switches a mode over and slot 3 reports it as 0 or 1. In the eight stored bytes advanced
// mode is the byte at index 0 and ice mode the one at index 6; switching one must leave the other
// alone.
TEST_F(SettingsMenusUnit, AdvancedAndIceModeSwitchBytesZeroAndTwoOfRecord26) {
    EXPECT_EQ(RunSlot(unit, kAdvancedModeItem, 3), 0);
    EXPECT_EQ(RunSlot(unit, kIceModeItem, 3), 0);

    RunSlot(unit, kAdvancedModeItem, 0);
    EXPECT_EQ(RunSlot(unit, kAdvancedModeItem, 3), 1);
    EXPECT_EQ(RunSlot(unit, kIceModeItem, 3), 0);
    Bytes record;
    ASSERT_TRUE(unit.RunOnTask([&] { record = Stored(kWindowFactorySettingsRecord); }));
    EXPECT_EQ(record, (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));

    RunSlot(unit, kIceModeItem, 0);
    ASSERT_TRUE(unit.RunOnTask([&] { record = Stored(kWindowFactorySettingsRecord); }));
    EXPECT_EQ(record, (Bytes{1, 0, 0, 0, 0, 0, 1, 0}));
    // The window factory keeps its settings in memory too, so the switch has to reach that copy as
    // well as the stored record.
    u8 ice = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { ice = WindowFactorySettings().iceFishing; }));
    EXPECT_EQ(ice, 1) << "the factory's copy";

    RunSlot(unit, kAdvancedModeItem, 0);
    ASSERT_TRUE(unit.RunOnTask([&] { record = Stored(kWindowFactorySettingsRecord); }));
    EXPECT_EQ(record, (Bytes{0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(RunSlot(unit, kAdvancedModeItem, 3), 0);
    EXPECT_EQ(RunSlot(unit, kIceModeItem, 3), 1);
}

TEST_F(SettingsMenusUnit, ShallowEnabledIsBitZeroAndItsDepthTheFirstLimitOfRecord9) {
    Bytes record;
    // Other bits and limits stay as they are.
    ASSERT_TRUE(unit.RunOnTask([] { Store(9, {0x0A, 0, 0, 0xC0, 0x40, 0, 0, 0xC8, 0x42, 0, 0, 0xA0, 0x41, 0, 0, 0x20, 0x42}); }));
    // 0x0A has bit 0 clear, so the alarm reads as off; switching it on gives 0x0B, with bits 1 and
    // 3 untouched.
    EXPECT_EQ(RunSlot(unit, kShallowEnabledItem, 3), 0);
    RunSlot(unit, kShallowEnabledItem, 0);
    EXPECT_EQ(RunSlot(unit, kShallowEnabledItem, 3), 1);
    ASSERT_TRUE(unit.RunOnTask([&] { record = Stored(9); }));
    // One flag byte, then four little-endian floats: 1 + 4 * 4 = 17.
    ASSERT_EQ(record.size(), 17u);
    EXPECT_EQ(record[0], 0x0B);

    // The digit entry's answer (12.5 ft) becomes the first limit.
    tString text;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tShallowAlarm alarm;
        ASSERT_TRUE(SettingsMenuHooks().readShallowAlarm(alarm));
        // Bytes 00 00 C0 40 are the float 0x40C00000, which is 6.0. Writing 12.5 stores 0x41480000
        // as 00 00 48 41, and the rest of the alarm goes back as it was read.
        EXPECT_FLOAT_EQ(alarm.depthFeet, 6.0f);
        alarm.depthFeet = 12.5f;
        SettingsMenuHooks().writeShallowAlarm(alarm);
        record = Stored(9);
        tMenuCall call;
        call.valueText = &text;
        RunMenuSlot(MenuRecordType(kShallowDepthItem), 4, call);
    }));
    EXPECT_EQ(record, (Bytes{0x0B, 0, 0, 0x48, 0x41, 0, 0, 0xC8, 0x42, 0, 0, 0xA0, 0x41, 0, 0, 0x20, 0x42}));
    char shown[32] = {};
    text.ToUtf8(shown, sizeof shown);
    EXPECT_STREQ(shown, "12.5 ft");

    RunSlot(unit, kShallowEnabledItem, 0);
    ASSERT_TRUE(unit.RunOnTask([&] { record = Stored(9); }));
    EXPECT_EQ(record[0], 0x0A);
}

TEST_F(SettingsMenusUnit, RestoreDefaultsRunsItsStepsInOrderKeepingRecords0_97And154) {
    // Records of the tests, of the units, of the factory and a language, and the unit on
    // its third group.
    ASSERT_TRUE(unit.RunOnTask([] {
        // These three must come through the restore byte for byte, unlike the settings stored
        // after them.
        Store(0, {1, 2, 3});
        Store(97, {4});
        Store(154, {1});
        UnitsSettings units{};
        units.choice[kUnitsDepth] = kDepthMetres;
        SaveUnitsSettings(units);
        Store(kWindowFactorySettingsRecord, {1, 0, 0, 0, 0, 0, 1, 0});
        // Brings the factory's memory copy in line with the stored record. Otherwise advancedUser
        // might already be 0, and the check after the restore would prove nothing.
        tWindowFactorySettings factory;
        LoadWindowFactorySettings(factory);
        SetWindowFactorySettings(factory);
        Store(9, {1, 0, 0, 0x48, 0x41, 0, 0, 0xC8, 0x42, 0, 0, 0xA0, 0x41, 0, 0, 0x20, 0x42});
        tInterfaceGroupManager().SetLanguage(2);
        tInterfaceGroupManager().OpenGroup(2, 0);
    }));
    ASSERT_TRUE(unit.RunFor(100));
    u32 group = 99;
    ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceDataStorage().GetCurrentGroup(&group); }));
    ASSERT_EQ(group, 2u);
    // Drops the trace of the set-up, so the search for the steps sees only the restore.
    unit.ClearTrace();

    // The question's "Yes".
    RunSlot(unit, 2, 1, 1);
    ASSERT_TRUE(unit.RunFor(500));

    // Each step must stand later in the trace than the one before; -1 lets the first one stand at
    // index 0.
    int at = -1;
    for (const char* step : {"records", "menus", "events", "sonar", "language", "options", "pages", "group"}) {
        const int index = unit.TraceIndex(std::string("Restore defaults: ") + step);
        EXPECT_GT(index, at) << step;
        at = index;
    }
    ASSERT_TRUE(unit.RunOnTask([&] {
        EXPECT_EQ(Stored(0), (Bytes{1, 2, 3}));
        EXPECT_EQ(Stored(97), (Bytes{4}));
        EXPECT_EQ(Stored(154), (Bytes{1}));
        // The units record stays absent after the restore, while records 26 and 9 are there again
        // with default bytes.
        EXPECT_TRUE(Stored(kUnitsRecord).empty());
        // Read again, so written back as their defaults.
        EXPECT_EQ(Stored(kWindowFactorySettingsRecord), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(WindowFactorySettings().advancedUser, 0);
        // The flag is off and the first limit is back from 12.5 to 6.0; the other limits, 100, 20
        // and 40, equal what was stored before.
        EXPECT_EQ(Stored(9), (Bytes{0, 0, 0, 0xC0, 0x40, 0, 0, 0xC8, 0x42, 0, 0, 0xA0, 0x41, 0, 0, 0x20, 0x42}));
        u32 language = 0;
        tInterfaceGroupManager().GetLanguage(language);
        EXPECT_EQ(language, 29u);
        // The default pages, written once each, and the first group open.
        tInterfaceDataStorage store;
        u16 groups = 0;
        store.GetGroupCount(&groups);
        EXPECT_EQ(groups, 5);
        // Exactly one entry in each group shows that no page was added twice. Only the last
        // group's entry holds two items.
        for (u32 g = 0; g < 5; ++g) {
            u16 entries = 0;
            store.GetGroupEntryCount(g, &entries);
            EXPECT_EQ(entries, 1) << g;
            u32 entry = 0;
            store.GetGroupEntryAt(g, 0, &entry);
            u16 items = 0;
            store.GetGroupEntryExtra(g, entry, &items);
            EXPECT_EQ(items, g == 4 ? 2 : 1) << g;
        }
        store.GetCurrentGroup(&group);
        EXPECT_EQ(group, 0u);
    }));
    // "No" and Exit restore nothing.
    unit.ClearTrace();
    RunSlot(unit, 2, 1, 2);
    RunSlot(unit, 2, 1, 0);
    // The trace line of each step starts with this text, so a count of 0 means none of them ran.
    EXPECT_EQ(unit.TraceCount("Restore defaults"), 0u);
}

TEST(SubMenus, EveryTitledRecordStandsInOneSubMenuButTheContextEntries) {
    for (u32 item = 0; item < kMenuRecordCount; ++item) {
        const tMenuItemDef* record = MenuRecord(item);
        if (!record || record->title == kNoText) continue;
        const bool contextEntry = item == 36 || item == 38 || item == 76 || item == 81;
        // This checks both directions: a titled record outside the sub-menus must be one of the
        // four exceptions, and those four must have no sub-menu, which SubMenuOf reports as a
        // negative number.
        EXPECT_EQ(SubMenuOf(item) < 0, contextEntry) << item;
        if (MenuRecord(item)->kind == kMenuKindSubMenu) {
            EXPECT_NE(SubMenuRows(item, nullptr), nullptr) << item;
        }
    }
    u32 count = 0;
    const u8* rows = SubMenuRows(38, &count);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(std::vector<u8>(rows, rows + count), (std::vector<u8>{3, 39, 40, 41, 58}));
    rows = SubMenuRows(36, &count);
    EXPECT_EQ(std::vector<u8>(rows, rows + count), (std::vector<u8>{37, 7}));
    // Record 45 has no rows. Before this call count still holds 2, so the 0 shows that a lookup
    // without a result clears it.
    EXPECT_EQ(SubMenuRows(45, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

} // namespace
