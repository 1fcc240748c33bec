// The menu item records: texts and kinds as the menus show them, which types are rows,
// binding callbacks to record slots and adding rows that are not records.
#include "lib/text/text_table.h"
#include "windows/menus/menu_item_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bindings and added rows live in state shared by the whole process, so both ends of a test clear
// it. The clearing afterwards matters as much as the one before: tests bind callbacks to counters
// on their own stack, and a callback left behind would point at a dead object.
class MenuRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMenuRegistrations(); }
    void TearDown() override { ResetMenuRegistrations(); }
};

// The record pointer is used unchecked, so the index must be below kMenuRecordCount; MenuRecord
// gives null from there on.
std::string Title(u32 index, u32 language = 0) { return MenuRowText(MenuRecord(index)->title, language); }
std::string Help(u32 index, u32 language = 0) { return MenuRowText(MenuRecord(index)->help, language); }

TEST_F(MenuRecordsTest, RecordsHoldTheirTitlesHelpAndKinds) {
    struct Case {
        u32 index;
        const char* title;
        u32 kind;
        const char* help;
    };
    const Case cases[] = {
        {1, "About", 0, "View information about this product."},
        {3, "System", 3, "Change language, volume, local time, view GPS status etc."},
        {4, "Browse files", 0, "View the files of a memory card."},
        {36, "Overlay data", 3, "Show or configure overlay data."},
        {38, "Settings", 0, "View the system settings menu."},
        {49, "Depth", 5, "Choose Feet, Fathoms or Meters for depth measurements."},
        {52, "NMEA 0183...", 1, "Manage the 0183 output formats and baud rate."},
        {60, "Ice mode", 2, "Enhance sonar for ice fishing."},
        {75, "Fish ID", 2, "Automatically detect fish and mark with a symbol and depth value."},
        {78, "Depth", 7, "Edit the shallow water depth."},
        {81, "New waypoint", 0, "Brings up the Waypoint creation dialog."},
        {35, "", 6, ""},
        {0, "", 0, ""},
        {82, "", 0, ""},
    };
    for (const Case& c : cases) {
        // The checks below carry no message of their own, so the trace names the record that
        // failed.
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Title(c.index), c.title);
        EXPECT_EQ(MenuRecord(c.index)->kind, c.kind);
        EXPECT_EQ(Help(c.index), c.help);
    }
    EXPECT_EQ(MenuRecord(kMenuRecordCount), nullptr);
    // Languages without their own text show the English one.
    EXPECT_EQ(Title(40, 4), "Units");
    EXPECT_EQ(Help(40, 27), "Units of measurement options are available.");
}

TEST_F(MenuRecordsTest, EveryTitledRecordHasAHelpLineAndOnlyTheUntitledOnesAreEmpty) {
    u32 titled = 0;
    for (u32 i = 0; i < kMenuRecordCount; ++i) {
        const tMenuItemDef& r = *MenuRecord(i);
        // A record has both texts or neither. Losing both would still pass here, which is why the
        // titled records are also counted.
        EXPECT_EQ(r.title == kNoText, r.help == kNoText) << i;
        if (r.title != kNoText) ++titled;
    }
    EXPECT_EQ(titled, 50u);
}

TEST_F(MenuRecordsTest, OnlyRecordTypesSeparatorsAndAddedRowsAreRows) {
    tMenuRowInfo row;
    // A record's type is 5000 plus its index, so 5082 gives item 82. Records 0 and 82 have no
    // title but still count as rows.
    EXPECT_TRUE(FindMenuRow(5000, row));
    EXPECT_TRUE(FindMenuRow(5082, row));
    EXPECT_EQ(row.item, 82u);
    EXPECT_TRUE(FindMenuRow(35, row));
    EXPECT_EQ(row.kind, u32(kMenuKindLine));
    // Types past the last record would index beyond the table: they are no record item.
    for (u32 type : {5083u, 5100u, 5899u, 4999u, 1000u, 36u}) {
        // Type 1000 fails only because no row was added under it; the last test adds one and finds
        // it.
        EXPECT_FALSE(FindMenuRow(type, row)) << type;
        EXPECT_EQ(MenuRecordIndexOfType(type), -1) << type;
    }
    tMenuCall call;
    // An unknown type gives 0, the same result as a slot with nothing bound.
    EXPECT_EQ(RunMenuSlot(5899, 0, call), 0);
}

// Records what a callback was handed. It returns 7 so that a call that ran can be told from the 0
// of RunMenuSlot when nothing did.
struct tCounter {
    i32 calls = 0;
    u32 lastItem = 0;
    u32 lastCode = 0;
    i32 lastSelection = -2;
    i32 On(tMenuCall& call) {
        ++calls;
        lastItem = call.item;
        lastCode = call.code;
        lastSelection = call.selection;
        return 7;
    }
};

TEST_F(MenuRecordsTest, BindingRunsTheObjectsMethodOnlyInTheRecordsOwnSlots) {
    tCounter counter;
    const tMenuCallback cb = MenuCallback<&tCounter::On>(counter);
    // Binding takes the record index, 45, while RunMenuSlot below takes the row type, 5045.
    EXPECT_TRUE(BindMenuRecordSlot(45, 0, cb));
    EXPECT_TRUE(BindMenuRecordSlot(45, 4, cb));
    EXPECT_FALSE(BindMenuRecordSlot(45, 3, cb));  // "Mode" has no toggle state
    EXPECT_FALSE(BindMenuRecordSlot(6, 0, cb));   // an empty record
    EXPECT_FALSE(BindMenuRecordSlot(83, 0, cb));
    EXPECT_FALSE(BindMenuRecordSlot(45, 5, cb));
    tMenuCall call;
    call.code = 6;
    call.selection = 2;
    // The test never sets the call's item: RunMenuSlot fills in the record index, 5045 - 5000 =
    // 45, and passes code and selection through.
    EXPECT_EQ(RunMenuSlot(5045, 0, call), 7);
    EXPECT_EQ(counter.lastItem, 45u);
    EXPECT_EQ(counter.lastCode, 6u);
    EXPECT_EQ(counter.lastSelection, 2);
    EXPECT_EQ(RunMenuSlot(5045, 1, call), 0); // empty slot
    EXPECT_EQ(counter.calls, 1);
    ResetMenuRegistrations();
    EXPECT_EQ(RunMenuSlot(5045, 0, call), 0);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(MenuRecordsTest, AddedRowsAreFoundByTypeAndReservedTypesRefused) {
    tCounter counter;
    tMenuRowDef row;
    row.type = 1000;
    row.title = kTextMenuShow;
    row.help = kTextMenuShowHelp;
    row.kind = kMenuKindToggle;
    row.callbacks[0] = MenuCallback<&tCounter::On>(counter);
    EXPECT_TRUE(AddMenuRow(row));
    for (u32 type : {35u, 5000u, 5083u, 5899u}) {
        // The row is changed and offered again, yet type 1000 is still found below with its first
        // kind, so the table keeps its own copy. Types 5083 and 5899 are refused although no
        // record stands behind them.
        row.type = type;
        EXPECT_FALSE(AddMenuRow(row)) << type;
    }
    tMenuRowInfo info;
    ASSERT_TRUE(FindMenuRow(1000, info));
    EXPECT_FALSE(info.record);
    EXPECT_EQ(info.kind, u32(kMenuKindToggle));
    EXPECT_EQ(std::string(MenuRowText(info.title, 0)), "Show");
    tMenuCall call;
    call.code = 3;
    EXPECT_EQ(RunMenuSlot(1000, 0, call), 7);
    // For an added row the item is the whole type, not an index.
    EXPECT_EQ(counter.lastItem, 1000u);
    // Added again: replaced, not doubled; the table fills up.
    row.type = 1000;
    row.kind = kMenuKindAction;
    EXPECT_TRUE(AddMenuRow(row));
    ASSERT_TRUE(FindMenuRow(1000, info));
    EXPECT_EQ(info.kind, u32(kMenuKindAction));
    // Counting starts at 1 because type 1000 already holds one place. Had adding it again taken a
    // second place, the last add of this loop would fail.
    for (u32 i = 1; i < kMaxAddedMenuRows; ++i) {
        row.type = 1000 + i;
        EXPECT_TRUE(AddMenuRow(row)) << i;
    }
    // This must be a type not added yet, since a known one is replaced and needs no free place.
    row.type = 2000;
    EXPECT_FALSE(AddMenuRow(row));
}

} // namespace
