// The special modes on a unit booted by the unit harness: what each mode leaves in the
// settings image when the unit has powered off, how the next start follows it, the blink
// before the power-off, and that no other save lands in the image after the mode's own.
#include "factory/special_modes/special_modes_window.h"

#include "lib/settings/packed_options.h"
#include "factory/test_page/test_steps.h"
#include "services/demo_mode/demo_mode.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/lcd_ink_box.h"
#include "tests/support/stored_settings.h"
#include "tests/support/string_text.h"
#include "tests/support/test_step_windows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every record of a settings image with the first byte of its item 0 (-1: none). Read on
// a task of the unit, where the store's mutexes may be taken.
std::map<u32, int> StoredRecords(tUnitHarness& unit, const std::string& datPath) {
    std::map<u32, int> out;
    EXPECT_TRUE(unit.RunOnTask([&] {
        ReadStoredSettingsImage(datPath, [&](tDataStore& store) {
            for (const auto& [record, bytes] : StoredRecordItems(store))
                out[record] = bytes.empty() ? -1 : bytes[0];
        });
    }));
    return out;
}

class SpecialModes : public TestStepWindowTest {
protected:
    ::testing::AssertionResult Open(const std::string& model) {
        model_ = model;
        if (!BootAndOpenStep(model, &OpenSpecialModesStep))
            return ::testing::AssertionFailure() << "no window";
        if (!Find(kSpecialModesWindow))
            return ::testing::AssertionFailure() << "the special modes do not have the keys";
        return ::testing::AssertionSuccess();
    }
    // Presses the key and lets the blink run out.
    ::testing::AssertionResult Choose(const char* key) {
        unit.Press(key);
        if (!unit.RunFor(2100)) return ::testing::AssertionFailure() << "not idle";
        unit.Release(key);
        if (!unit.PoweredOff())
            return ::testing::AssertionFailure() << "the unit did not power off";
        return ::testing::AssertionSuccess();
    }
    std::string Dat() const { return unit.Folder() + "/" + model_ + ".dat"; }

    std::string model_;
};

TEST_F(SpecialModes, TheWindowListsTheThreeModes) {
    ASSERT_TRUE(Open("FF140"));
    tWndSpecialModes* w = Find<tWndSpecialModes>(kSpecialModesWindow);
    EXPECT_EQ(Utf8Of(w->title), "Set Special Modes");
    ASSERT_EQ(w->ControlCount(), 3);
    EXPECT_EQ(Utf8Of(w->Control(0)->text), "Enable Normal Mode");
    EXPECT_EQ(Utf8Of(w->Control(1)->text), "Enable Demo Mode");
    EXPECT_EQ(Utf8Of(w->Control(2)->text), "Enable Burn-in Mode");
    EXPECT_EQ(w->FocusedIndex(), -1);
    // The lines from x 40 in rows 120 + 40 i, nothing between or below them.
    const u8 face = unit.LcdPixel(2, 470);
    EXPECT_TRUE(InkBox(unit, face, 0, 26, 479, 119).Empty());
    for (int line = 0; line < 3; ++line) {
        const tDifferingBox box = InkBox(unit, face, 0, 120 + 40 * line, 479, 143 + 40 * line);
        EXPECT_FALSE(box.Empty()) << line;
        EXPECT_GE(box.left, 40) << line;
        EXPECT_TRUE(InkBox(unit, face, 0, 144 + 40 * line, 479, 159 + 40 * line).Empty()) << line;
    }
    EXPECT_TRUE(InkBox(unit, face, 0, 224, 479, 479).Empty());
    EXPECT_TRUE(unit.LcdMatchesGolden("special_modes"));
}

TEST_F(SpecialModes, EachModeLeavesItsRecordsAndTheNextStartFollowsThem) {
    const struct {
        const char* name;
        const char* model;
        const char* key;
        std::map<u32, int> records; // only these (burn-in: at least these)
        bool onlyThese;
        u8 demoAfterRestart;
    } cases[] = {
        {"normal", "FF140", "MENU", {}, true, 0},
        {"demo", "FF140", "ZOUT", {{85, 1}}, true, 1},
        // No sonar and the demo refusal: a normal start.
        {"refused demo", "FF105", "ZOUT", {}, true, 0},
        {"burn-in", "FF140", "ZIN", {{97, 1}, {154, 0}}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.model));
        ASSERT_TRUE(Choose(c.key));
        EXPECT_EQ(unit.TraceCount("power off"), 1u);
        const std::map<u32, int> stored = StoredRecords(unit, Dat());
        if (c.onlyThese) {
            EXPECT_EQ(stored, c.records);
        } else {
            for (const auto& [record, value] : c.records) {
                ASSERT_EQ(stored.count(record), 1u) << record;
                EXPECT_EQ(stored.at(record), value) << record;
            }
        }
        ASSERT_TRUE(unit.Restart({.model = c.model}));
        EXPECT_EQ(DemoModeFlag.load(), c.demoAfterRestart);
        // Burn-in mode brings its page up first.
        EXPECT_EQ(unit.TraceCount("page opened: group 3 page 0 \"Burn-In\""),
                  c.records.count(97) ? 1u : 0u);
        unit.ShutDown();
    }
}

TEST_F(SpecialModes, TheScreenBlinksTwiceBeforeThePowerOff) {
    ASSERT_TRUE(Open("FF140"));
    const tGoldenPicture plain = unit.Lcd();
    unit.Press("ZIN");
    // Inverted, plain, inverted, plain: half a second each.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(unit.RunFor(i == 0 ? 250 : 500));
        EXPECT_EQ(unit.Lcd().rgb == plain.rgb, i % 2 == 1) << i;
        EXPECT_FALSE(unit.PoweredOff()) << i;
    }
    ASSERT_TRUE(unit.RunFor(300));
    unit.Release("ZIN");
    EXPECT_TRUE(unit.PoweredOff());
    EXPECT_EQ(unit.TraceCount("power off"), 1u);
}

TEST_F(SpecialModes, NoOtherSaveLandsInTheImageOnceTheModeSavedItsRecords) {
    ASSERT_TRUE(Open("FF140"));
    unit.Press("ZOUT");
    ASSERT_TRUE(unit.RunFor(300));
    // Another task saves mid-blink (as the demo mode's sonar settings might).
    const auto saveRecord8 = [] {
        tPackedOptions p;
        p << u8(1) << u32(7) << u8(1);
        u32 record = 8;
        tInterfaceDataStorage storage;
        storage.WriteItem(&record, 0, p);
        storage.SaveItem(&record, 0);
    };
    ASSERT_TRUE(unit.RunOnTask(saveRecord8));
    ASSERT_TRUE(unit.RunFor(1800));
    unit.Release("ZOUT");
    ASSERT_TRUE(unit.PoweredOff());
    // And once more after the power-off, before the process ends.
    ASSERT_TRUE(unit.RunOnTask(saveRecord8));
    EXPECT_EQ(StoredRecords(unit, Dat()), (std::map<u32, int>{{85, 1}}));
    EXPECT_EQ(unit.TraceCount("no more changes until exit"), 1u);
}

} // namespace
