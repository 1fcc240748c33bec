// The sonar dialogs while another language is chosen: each makes the texts it made on
// opening again and is drawn anew with them, and the first language brings them back.
#include "sonarui/adjust/adjust_sonar_window.h"
#include "sonarui/installation/installation_window.h"
#include "sonarui/limits/limits_window.h"
#include "tests/sonarui/unit_chart_fixture.h"
#include "tests/support/string_text.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_window.h"
#include "windows/popup_box/popup_box.h"

#include <string>

namespace {

constexpr u32 kDeutsch = 4;
constexpr u32 kEnglishUs = 0;

class SonarDialogsLanguage : public UnitChartTest {
protected:
    static tWindow* Focused() { return GroupManager().Core()->FocusedWindow(); }
    // Sets the language on the unit's own task, then lets the unit run on so the open windows can
    // take it up and redraw before a test reads texts or pixels. False when either step fails.
    bool Announce(u32 language) {
        return unit.RunOnTask([language] { tInterfaceGroupManager().SetLanguage(language); }) && unit.RunFor(200);
    }
    // The sum of the greys inside a control's rectangle as shown.
    int Ink(const tControl& control) const {
        tRect16 r;
        control.GetRect(r);
        int sum = 0;
        // Both bounds are inclusive: a rectangle from left 10 to right 12 covers three columns.
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) sum += unit.LcdPixel(x, y);
        return sum;
    }
};

TEST_F(SonarDialogsLanguage, AnOpenDialogShowsItsButtonsInTheLanguageChosen) {
    const struct {
        tWindowIdentity dialog;
        // Index of the control to check, or -1 when only the open dialog can tell it, as for the
        // adjust dialog's Close button.
        i32 control;
        const char* english;
        const char* german;
    } cases[] = {
        {{1, 1008}, tWndSonarInstallation::kSaveButton, "Save", "Speichern"},
        {{1, 1008}, tWndSonarInstallation::kCancelButton, "Cancel", "Abbrechen"},
        {kSonarLimitsIdentity, tWndSonarLimits::kCancel, "Cancel", "Abbrechen"},
        {kAdjustSonarIdentity, -1, "Close", "Schließen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // The previous case leaves its dialog open, so each one starts from a restarted unit.
        ASSERT_TRUE(unit.Restart());
        ASSERT_EQ(unit.OpenWindow(c.dialog.group, c.dialog.type), kHarnessWindowOpened);
        ASSERT_TRUE(unit.RunFor(200));
        // Two channels: the adjust dialog asks for one first.
        if (Focused() && Focused()->Identity() == kPopupBoxIdentity) {
            ASSERT_TRUE(Tap("ENTER"));
            ASSERT_TRUE(unit.RunFor(200));
        }
        tWindow* dialog = Focused();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->Identity(), c.dialog);
        // The cast holds because only the adjust row carries -1 and the identity was just checked.
        const i32 index =
            c.control >= 0 ? c.control : static_cast<tWndSonarAdjustSonar*>(dialog)->CloseIndex();
        const tControl* control = dialog->Control(index);
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(Utf8Of(control->text), c.english);
        // Taken before the first change, as the baseline for both later comparisons.
        const int englishInk = Ink(*control);

        ASSERT_TRUE(Announce(kDeutsch));
        // The same window must still have the focus: it is updated in place, which also keeps
        // `control` usable.
        ASSERT_EQ(Focused(), dialog);
        EXPECT_EQ(dialog->language, kDeutsch);
        EXPECT_EQ(Utf8Of(control->text), c.german);
        // The text could change without a redraw; a different grey sum shows that the screen
        // followed.
        EXPECT_NE(Ink(*control), englishInk);

        ASSERT_TRUE(Announce(kEnglishUs));
        EXPECT_EQ(Utf8Of(control->text), c.english);
        EXPECT_EQ(Ink(*control), englishInk);
    }
}

TEST_F(SonarDialogsLanguage, AnOpenWindowMenuShowsItsRowsInTheLanguageChosen) {
    ASSERT_EQ(unit.OpenWindow(kSonarLimitsIdentity.group, kSonarLimitsIdentity.type), kHarnessWindowOpened);
    ASSERT_TRUE(unit.RunFor(200));
    ASSERT_TRUE(Tap("MENU"));
    ASSERT_TRUE(unit.RunFor(200));
    auto* menu = static_cast<tWndMenu*>(Focused());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->Identity(), kSonarLimitsIdentity);
    // Reads the rows afresh on each call. The bar closes each title, so Save and Cancel give
    // "Save|Cancel|" and a search for "Cancel|" matches only at a title's end.
    auto rowTitles = [&] {
        std::string titles;
        for (u32 i = 0; i < menu->RowCount(); ++i) titles += std::string(menu->Row(i)->TitleText()) + "|";
        return titles;
    };
    ASSERT_NE(rowTitles().find("Cancel|"), std::string::npos) << rowTitles();
    ASSERT_TRUE(Announce(kDeutsch));
    ASSERT_EQ(Focused(), menu);
    EXPECT_EQ(menu->language, kDeutsch);
    EXPECT_NE(rowTitles().find("Abbrechen|"), std::string::npos) << rowTitles();
    // The English title must be gone too, so the German row replaced it and was not added beside
    // it.
    EXPECT_EQ(rowTitles().find("Cancel|"), std::string::npos) << rowTitles();
}

} // namespace
