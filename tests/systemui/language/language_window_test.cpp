// The language window on a booted unit: the list it opens on, the language each way of
// leaving it stores, the start-up wizard after it, and the name table's fallbacks.
#include "systemui/language/language_window.h"

#include "controls/list_box/list_box.h"
#include "lib/settings/packed_options.h"
#include "lib/serialize/serialize.h"
#include "lib/text/text_language.h"
#include "lib/text/text_table.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/lcd_ink_box.h"
#include "tests/support/service_window_fixture.h"
#include "windows/window/window_layer.h"

#include <string>
#include <vector>

namespace {

TEST(LanguageNames, EveryLanguageShowsTheOwnNamesRowWithItsBlanks) {
    // Only the languages' own names exist: every row, and "never chosen", shows them.
    for (u32 shownIn : {0u, 1u, 4u, 21u, 27u, 28u, 29u, 0xFFFFFFFFu}) {
        EXPECT_STREQ(LanguageNameOf(shownIn, 0), "English (US)") << shownIn;
        EXPECT_STREQ(LanguageNameOf(shownIn, 4), "Deutsch") << shownIn;
        EXPECT_STREQ(LanguageNameOf(shownIn, 21), "Ελληνικά ") << shownIn;
        EXPECT_STREQ(LanguageNameOf(shownIn, 24), "日本語 ") << shownIn;
        EXPECT_STREQ(LanguageNameOf(shownIn, 27), "ไทย") << shownIn;
    }
    EXPECT_STREQ(LanguageNameOf(0, 28), "");
    EXPECT_STREQ(LanguageNameOf(0, 29), "");
}

TEST(LanguageNames, ListRowOfALanguageAndOfNoneChosen) {
    for (u32 language = 0; language < kLanguageCount; ++language) EXPECT_EQ(LanguageListRowOf(language), language);
    EXPECT_EQ(LanguageListRowOf(29), 0u);
}

class LanguageWindow : public ServiceWindowTest {
protected:
    // Record 64 written behind the GroupManager's back: the windows' language stays the
    // one of the start, so an announcement by the window shows in WindowLanguage.
    void StoreSilently(u32 language) {
        ASSERT_TRUE(unit.RunOnTask([language] {
            tPackedOptions content;
            WriteEnum16(content, language);
            u32 record = kLanguageRecord;
            tInterfaceDataStorage().WriteItem(&record, 0, content);
        }));
    }
    void SetupComplete(u8 complete) {
        ASSERT_TRUE(unit.RunOnTask([complete] { tInterfaceGroupManager().SetInitialSetupComplete(complete); }));
        ASSERT_TRUE(unit.RunFor(50));
    }
    u32 StoredLanguage() {
        u32 language = 0xABCD;
        EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceGroupManager().GetLanguage(language); }));
        return language;
    }
    bool OpenWindow() {
        if (!Open(kLanguageWindow)) return false;
        window = Find<tWndLanguage>(kLanguageWindow);
        return window != nullptr;
    }
    // Black lines along a rectangle's four edges, `cut` pixels short of each corner.
    void ExpectBlackEdges(int left, int top, int right, int bottom, int cut) {
        for (int i = top + cut; i <= bottom - cut; ++i) {
            EXPECT_EQ(unit.LcdPixel(left, i), 0) << left << "," << i;
            EXPECT_EQ(unit.LcdPixel(right, i), 0) << right << "," << i;
        }
        for (int i = left + cut; i <= right - cut; ++i) {
            EXPECT_EQ(unit.LcdPixel(i, top), 0) << i << "," << top;
            EXPECT_EQ(unit.LcdPixel(i, bottom), 0) << i << "," << bottom;
        }
    }
    tListBox* List() const { return static_cast<tListBox*>(window->Control(tWndLanguage::kList)); }
    bool Keys(const std::vector<const char*>& keys) {
        for (const char* key : keys)
            if (!Tap(key) || !unit.RunFor(50)) return false;
        return unit.RunFor(200);
    }

    tWndLanguage* window = nullptr;
};

TEST_F(LanguageWindow, NeverChosenOpensOnEnglishUsAndExitStoresItThenTheWizardOpens) {
    ASSERT_TRUE(Boot());
    ASSERT_EQ(StoredLanguage(), 29u);
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(Utf8Of(window->title), "Select Language");
    EXPECT_EQ(window->x, 103);
    EXPECT_EQ(window->y, 99);
    EXPECT_EQ(window->w, 273);
    EXPECT_EQ(window->h, 281);
    tRect16 r;
    List()->GetRect(r);
    EXPECT_EQ(r.left, 113);
    EXPECT_EQ(r.top, 139);
    ASSERT_EQ(List()->GetItemCount(), 28);
    for (u32 row = 0; row < kLanguageCount; ++row) {
        tString text;
        EXPECT_EQ(Utf8Of(List()->GetItemText(i32(row), text)), LanguageNameOf(0, row)) << row;
    }
    EXPECT_EQ(List()->GetSelection(), 0);
    EXPECT_TRUE(window->EditMode());
    EXPECT_EQ(window->OpeningLanguage(), 29u);

    ASSERT_TRUE(Keys({"EXIT"}));
    EXPECT_EQ(StoredLanguage(), 0u);
    EXPECT_EQ(WindowLanguage(), 0u);
    // The initial setup is not complete: the start-up wizard follows with its first
    // question.
    ASSERT_NE(FocusedPopupBox(), nullptr);
    ASSERT_NE(FocusedPopupBox()->Parent(), nullptr);
    EXPECT_EQ(FocusedPopupBox()->Parent()->Identity(), kStartupWizard);
    EXPECT_EQ(Utf8Of(FocusedPopupBox()->Text()), "Do you want to run the setup Wizard?");
}

TEST_F(LanguageWindow, EachWayOfLeavingStoresTheRowItLeavesSelected) {
    const struct {
        const char* name;
        std::vector<const char*> keys;
        u32 stored;
        bool announced;
    } cases[] = {
        {"exit at once", {"EXIT"}, 4, false},
        {"down and back up", {"DOWN", "DOWN", "UP", "UP", "EXIT"}, 4, false},
        {"exit while editing keeps the row", {"DOWN", "EXIT"}, 5, true},
        {"enter ends the edit, exit keeps it", {"DOWN", "DOWN", "ENTER", "EXIT"}, 6, true},
        {"up to the first row", {"UP", "UP", "UP", "UP", "UP", "EXIT"}, 0, true},
        {"cancel and exit puts the opening row back", {"DOWN", "DOWN", "MENU", "ENTER"}, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Boot());
        SetupComplete(1);
        StoreSilently(4);
        ASSERT_TRUE(OpenWindow());
        EXPECT_EQ(List()->GetSelection(), 4);
        ASSERT_TRUE(Keys(c.keys));
        EXPECT_EQ(StoredLanguage(), c.stored);
        EXPECT_EQ(WindowLanguage(), c.announced ? c.stored : 29u);
        EXPECT_EQ(GetCurrentLanguage(), c.announced ? c.stored : 0u);
        // Closed, and with the setup complete nothing else opens.
        ASSERT_NE(Focused(), nullptr);
        EXPECT_NE(Focused()->Identity(), kLanguageWindow);
        EXPECT_NE(Focused()->Identity(), kStartupWizard);
        EXPECT_EQ(FocusedPopupBox(), nullptr);
        unit.ShutDown();
    }
}

TEST_F(LanguageWindow, EnterEndsTheEditAndTheRowStaysUntilClosed) {
    ASSERT_TRUE(Boot());
    SetupComplete(1);
    ASSERT_TRUE(OpenWindow());
    ASSERT_TRUE(Keys({"DOWN", "DOWN", "DOWN", "ENTER"}));
    ASSERT_EQ(Find(kLanguageWindow), window);
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(List()->GetSelection(), 3);
    // Nothing is stored before the window closes.
    EXPECT_EQ(StoredLanguage(), 29u);
}

TEST_F(LanguageWindow, PictureOfTheListEndWithGreekChineseJapaneseKoreanAndThaiRows) {
    ASSERT_TRUE(Boot());
    SetupComplete(1);
    StoreSilently(25);
    ASSERT_TRUE(OpenWindow());
    ASSERT_EQ(List()->GetSelection(), 25);
    // Centred: x (480 - 273) / 2 = 103 to 375, y (480 - 281) / 2 = 99 to 379, in black lines.
    ExpectBlackEdges(103, 99, 375, 379, 0);
    EXPECT_EQ(unit.LcdPixel(102, 250), 15);
    EXPECT_EQ(unit.LcdPixel(376, 250), 15);
    // The title row (30 high, its line at 99 + 24) above the window's grey face.
    EXPECT_EQ(unit.LcdPixel(200, 123), 0);
    EXPECT_EQ(unit.LcdPixel(200, 130), 11);
    // The list 10 inside, below the title row: x 113 to 365, y 139 to 369, its corners
    // cut by one pixel.
    ExpectBlackEdges(113, 139, 365, 369, 2);
    // Nine rows of 24 from the end of the list, row 19 on top: the selected row 25 is the
    // seventh, a black band from 141 + 6 x 24 = 285 to 308.
    EXPECT_EQ(List()->topItem, 19);
    for (int i = 285; i <= 308; ++i) EXPECT_EQ(unit.LcdPixel(340, i), 0) << i;
    EXPECT_EQ(unit.LcdPixel(340, 284), 15);
    EXPECT_EQ(unit.LcdPixel(340, 309), 15);
    // Greek (row 21), the three CJK rows, and Thai (row 27, the last) all leave ink.
    for (int row : {21, 22, 23, 24, 27}) {
        const int top = 141 + (row - 19) * 24;
        const tDifferingBox ink = InkBox(unit, 15, 115, top, 340, top + 23);
        EXPECT_LE(ink.left, ink.right) << row;
    }
    EXPECT_TRUE(unit.LcdMatchesGolden("language_list"));
}

TEST_F(LanguageWindow, ALanguageAnnouncedElsewhereReachesAnOpenWindowAtOnce) {
    ASSERT_TRUE(Boot());
    SetupComplete(1);
    ASSERT_TRUE(OpenWindow());
    ASSERT_EQ(window->language, 29u);
    ASSERT_EQ(GetCurrentLanguage(), 0u);
    // Another task announces Deutsch while the window is open: it takes it.
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().SetLanguage(4); }));
    ASSERT_TRUE(unit.RunFor(200));
    ASSERT_EQ(Find(kLanguageWindow), window);
    EXPECT_EQ(window->language, 4u);
    // The table holds no German title: the English one stays.
    EXPECT_EQ(Utf8Of(window->title), "Select Language");
    EXPECT_EQ(GetCurrentLanguage(), 4u);
    EXPECT_EQ(CurrentDecimalChar(), ',');
    // Names without a row of their own stay the languages' own.
    tString text;
    EXPECT_EQ(Utf8Of(List()->GetItemText(21, text)), "Ελληνικά ");
}

TEST_F(LanguageWindow, ALanguageChosenByKeysIsTheOneOfTheNextStart) {
    ASSERT_TRUE(Boot());
    SetupComplete(1);
    ASSERT_TRUE(OpenWindow());
    ASSERT_TRUE(Keys({"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "EXIT"}));
    ASSERT_EQ(GetCurrentLanguage(), 5u);
    // Switched off and on: the stored language is the current one from the start.
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(GetCurrentLanguage(), 5u);
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(window->language, 5u);
    EXPECT_EQ(window->OpeningLanguage(), 5u);
    EXPECT_EQ(List()->GetSelection(), 5);
    // The unit gone, the process is back to the first language.
    unit.ShutDown();
    EXPECT_EQ(GetCurrentLanguage(), 0u);
}

} // namespace
