// The digit entry window in each depth unit: the value shown in the unit, an accepted
// value handed back in feet, a value above the maximum refused with an error box (the
// editing goes on once it is closed), Exit closing without an answer.
#include "tests/windows/test_window_factory.h"
#include "tests/windows/window_fixture.h"

#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/number_edit.h"
#include "lib/settings/units.h"
#include "windows/digit_entry/digit_entry_window.h"
#include "windows/popup_box/popup_box.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<f32>& Accepted() {
    static std::vector<f32> values;
    return values;
}

std::string Utf8(const tString& s) {
    char buf[128] = {};
    s.ToUtf8(buf, sizeof buf);
    return buf;
}

struct tUnitCase {
    i32 unit;
    const char* name;
    f32 shown;      // 30 ft in the unit, one decimal
    f32 shownMax;   // 100 ft in the unit, rounded down to one decimal
    f32 tooLarge;   // the next value the edit can show
    f32 takenFeet;  // 10.0 in the unit, in feet
};

const tUnitCase kUnits[] = {
    {kDepthFeet, "ft", 30.0f, 100.0f, 100.1f, 10.0f},
    {kDepthFathoms, "fa", 5.0f, 16.6f, 16.7f, 60.0f},
    {kDepthMetres, "m", 9.1f, 30.4f, 30.5f, 32.8084f},
};

class DigitEntry : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        BuildMaskCharSets();
        factory = new tTestWindowFactory(ownerLock, screen);
        parent.Assign(new tTestWindow({0, 1001}, 0, u32(kScreenWidth) | u32(kScreenHeight) << 16, 0, 0, ownerLock,
                                      screen, factory, 0));
        Accepted().clear();
    }
    void TearDown() override {
        parent.Reset();
        requests.added.clear();
        delete factory;
        WindowTest::TearDown();
        SaveUnitsSettings(UnitsSettings{});
    }

    // The window opened over the parent with the depth unit, 30 ft of at most 100 ft.
    tWndDigitEntry* OpenIn(i32 unit) {
        UnitsSettings units{};
        units.choice[kUnitsDepth] = unit;
        EXPECT_EQ(SaveUnitsSettings(units), 0u);
        tDigitEntryRequest request;
        request.title = tString("Depth");
        request.feet = 30.0f;
        request.maxFeet = 100.0f;
        request.accept = [](f32 feet, u32) { Accepted().push_back(feet); };
        requests.Take();
        if (!OpenDigitEntry(*parent, request)) return nullptr;
        tWndDigitEntry* entry = static_cast<tWndDigitEntry*>(WindowOfHandle(requests.added.back()));
        entry->HandleEvent(kEventActivate, 0, 0);
        return entry;
    }

    static void Click(tWindow& w, u32 key) {
        w.HandleEvent(KeyPressEvent(key), 0, 0);
        w.HandleEvent(KeyReleaseEvent(key), 0, 0);
    }

    tTestWindowFactory* factory = nullptr;
    tWindowRef parent;
};

TEST_F(DigitEntry, ShowsTheValueInTheDepthUnitAndHandsAnAcceptedOneBackInFeet) {
    for (const tUnitCase& c : kUnits) {
        SCOPED_TRACE(c.name);
        tWndDigitEntry* entry = OpenIn(c.unit);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(requests.Take(), (std::vector<std::string>{"add 1/78 full 0"}));
        EXPECT_EQ(Utf8(entry->title), "Depth");
        EXPECT_NEAR(entry->ShownValue(), c.shown, 1e-4);
        EXPECT_NEAR(entry->ShownMaximum(), c.shownMax, 1e-4);
        ASSERT_NE(entry->Edit(), nullptr);
        EXPECT_TRUE(entry->Edit()->editMode) << "editing from the start";
        // The unit's short name stands beside the edit.
        ASSERT_EQ(entry->ControlCount(), 3);
        EXPECT_EQ(Utf8(entry->Control(2)->text), c.name);

        entry->Edit()->SetFloatValue(10.0f);
        Click(*entry, kWindowKeyEnter);
        ASSERT_EQ(Accepted().size(), 1u);
        EXPECT_NEAR(Accepted()[0], c.takenFeet, 1e-3);
        EXPECT_EQ(requests.Take(), (std::vector<std::string>{"close 1/78"}));
        Accepted().clear();
    }
}

TEST_F(DigitEntry, TheMaximumItselfIsTakenAndOneStepAboveItShowsAnErrorBox) {
    for (const tUnitCase& c : kUnits) {
        SCOPED_TRACE(c.name);
        tWndDigitEntry* entry = OpenIn(c.unit);
        ASSERT_NE(entry, nullptr);
        requests.Take();

        entry->Edit()->SetFloatValue(c.tooLarge);
        Click(*entry, kWindowKeyEnter);
        EXPECT_TRUE(Accepted().empty());
        EXPECT_EQ(requests.Count("close 1/78"), 0);
        ASSERT_EQ(requests.Count("add 1/2 full 0"), 1);
        tWndPopupBox* box = static_cast<tWndPopupBox*>(WindowOfHandle(requests.added.back()));
        EXPECT_EQ(Utf8(box->Text()), "The value is too large.");
        EXPECT_EQ(box->ImageId(), kPopupErrorIcon);
        EXPECT_EQ(box->Buttons().count, 1u);
        EXPECT_FALSE(entry->Edit()->editMode);

        // Closing the box goes back to editing the refused value.
        box->HandleEvent(kEventActivate, 0, 0);
        Click(*box, kWindowKeyEnter);
        EXPECT_TRUE(entry->Edit()->editMode);
        EXPECT_NEAR(entry->ShownValue(), c.tooLarge, 1e-4);

        entry->Edit()->SetFloatValue(c.shownMax);
        Click(*entry, kWindowKeyEnter);
        ASSERT_EQ(Accepted().size(), 1u);
        EXPECT_LE(Accepted()[0], 100.0f + 1e-3f);
        EXPECT_GT(Accepted()[0], 99.0f);
        Accepted().clear();
    }
}

TEST_F(DigitEntry, ExitClosesWithoutAnAnswerInEveryUnit) {
    for (const tUnitCase& c : kUnits) {
        SCOPED_TRACE(c.name);
        tWndDigitEntry* entry = OpenIn(c.unit);
        ASSERT_NE(entry, nullptr);
        requests.Take();
        entry->Edit()->SetFloatValue(1.0f);
        Click(*entry, kWindowKeyExit);
        EXPECT_TRUE(Accepted().empty());
        EXPECT_EQ(requests.Take(), (std::vector<std::string>{"close 1/78"}));
        // A later Enter on the closing window answers nothing.
        Click(*entry, kWindowKeyEnter);
        EXPECT_TRUE(Accepted().empty());
    }
}

TEST_F(DigitEntry, DigitsAreEditedWithTheArrows) {
    tWndDigitEntry* entry = OpenIn(kDepthFeet);
    ASSERT_NE(entry, nullptr);
    // "0030.0": Up on the first digit makes it 1030.0, above the maximum.
    Click(*entry, kWindowKeyUp);
    EXPECT_NEAR(entry->ShownValue(), 1030.0f, 1e-3);
    Click(*entry, kWindowKeyDown);
    // The tens digit: 0040.0.
    Click(*entry, kWindowKeyRight);
    Click(*entry, kWindowKeyRight);
    Click(*entry, kWindowKeyUp);
    EXPECT_NEAR(entry->ShownValue(), 40.0f, 1e-3);
    Click(*entry, kWindowKeyEnter);
    ASSERT_EQ(Accepted().size(), 1u);
    EXPECT_NEAR(Accepted()[0], 40.0f, 1e-3);
}

TEST(DigitEntryText, TheRowShowsTheDepthInTheUnitWithItsShortName) {
    UnitsSettings units{};
    const char* expected[] = {"6.0 ft", "1.0 fa", "1.8 m"};
    for (i32 unit = 0; unit < 3; ++unit) {
        units.choice[kUnitsDepth] = unit;
        EXPECT_EQ(Utf8(DigitEntryValueText(6.0f, units, 0)), expected[unit]);
    }
}

} // namespace
