// The page chooser on a booted unit: the default pages' four boxes and what each direction
// opens, PAGES on a split page, the hidden service sequence, groups that are hidden,
// disabled or missing, an empty registry, and pages that Down never reaches.
#include "page_chooser_fixture.h"

#include "graphics/colors/color_ids.h"
#include "graphics/server/graphics_server.h"
#include "windows/mode_server/page_registry.h"
#include "windows/page_chooser/page_chooser_flags.h"
#include "windows/page_chooser/page_chooser_layout.h"

namespace {

TEST_F(PageChooserTest, DefaultPagesShowFourBoxesTheCurrentOneHighlighted) {
    Boot(DefaultPageRows());
    Keys({"PAGES"});
    const tChooserView w = View();
    ASSERT_TRUE(w.open);
    EXPECT_EQ(w.title, "Choose Page");
    // Visible groups 0, 1, 2, 4 (3 is hidden): up, down, right, left.
    EXPECT_EQ(w.target[kChooseUp], 0u);
    EXPECT_EQ(w.target[kChooseDown], 1u);
    EXPECT_EQ(w.target[kChooseRight], 2u);
    EXPECT_EQ(w.target[kChooseLeft], 4u);
    EXPECT_EQ(w.currentGroup, 0u);
    EXPECT_EQ(w.currentPage, 0u);
    EXPECT_TRUE(w.box[kChooseUp].current);
    EXPECT_FALSE(w.box[kChooseDown].current);
    EXPECT_EQ(w.help,
              "Tap pages again to close this dialog.\nPress the cursor pad in the direction indicated to view a new page.");

    // Every box inside the area above the help text, clear of the cross and of the others.
    const tRect area = w.area;
    const tIntPoint c = w.centre;
    for (u8 d = 0; d < kChooserDirections; ++d) {
        const tChooserBox& b = w.box[d];
        ASSERT_TRUE(b.shown) << int(d);
        EXPECT_GE(b.rect.left, area.left + 5) << int(d);
        EXPECT_LE(b.rect.right, area.right - 5) << int(d);
        EXPECT_GE(b.rect.top, area.top + 5) << int(d);
        EXPECT_LE(b.rect.bottom, area.bottom - 5) << int(d);
        EXPECT_FALSE(b.rect.left <= c.x + 30 && b.rect.right >= c.x - 30 && b.rect.top <= c.y + 30 &&
                     b.rect.bottom >= c.y - 30)
            << int(d);
        // The name fits the box.
        EXPECT_GE(b.textRect.left, b.rect.left + 10) << int(d);
        EXPECT_LE(b.textRect.right, b.rect.right - 10) << int(d);
        for (u8 e = u8(d + 1); e < kChooserDirections; ++e) {
            const tChooserBox& o = w.box[e];
            EXPECT_FALSE(b.rect.left <= o.rect.right && o.rect.left <= b.rect.right && b.rect.top <= o.rect.bottom &&
                         o.rect.top <= b.rect.bottom)
                << int(d) << " " << int(e);
        }
    }

    EXPECT_TRUE(unit.RunFor(300));
    EXPECT_TRUE(unit.LcdMatchesGolden("page_chooser_default"));
    // By hand: the cross's middle is (240, 215) (the area runs from the title bar's foot, 25,
    // to the help text's top less one, 404); the ring's top at 16 above, the up arrow's tip
    // at 24 + 5 above. The up box (the current one) ends 42 above the middle: its face two
    // rows above the bevel's five is dark; the down box's face, 42 + 6 below, is light;
    // the background beside the cross is colour 5 and the title bar stands above 25.
    EXPECT_EQ(c.x, 240);
    EXPECT_EQ(c.y, 215);
    EXPECT_EQ(unit.LcdPixel(240, 215 - 16), Grey(kColorText));
    EXPECT_EQ(unit.LcdPixel(240, 215 - 24 - 5), Grey(kColorText));
    EXPECT_EQ(unit.LcdPixel(240, 215), Grey(kColorListBack));
    EXPECT_EQ(unit.LcdPixel(100, 215 - 60), Grey(kColorListBack));
    EXPECT_EQ(w.box[kChooseUp].rect.bottom, 215 - 42);
    EXPECT_EQ(unit.LcdPixel(w.box[kChooseUp].rect.left + 6, 215 - 42 - 6), Grey(kColorInk));
    EXPECT_EQ(w.box[kChooseDown].rect.top, 215 + 42);
    EXPECT_EQ(unit.LcdPixel(w.box[kChooseDown].rect.left + 6, 215 + 42 + 6), Grey(kColorPaper));
    EXPECT_EQ(unit.LcdPixel(0, 215 + 42), Grey(kColorListBack));
}

// Each direction opens its group's page and closes the chooser.
TEST_F(PageChooserTest, TheCursorPadOpensTheGroupOfItsDirection) {
    Boot(DefaultPageRows());
    struct tCase {
        const char* key;
        u32 group, page;
        u16 panes;
    } cases[] = {
        {"DOWN", 1, 2, 1}, {"LEFT", 4, 5, 2}, {"RIGHT", 2, 1, 1}, {"UP", 0, 0, 1},
    };
    for (const tCase& c : cases) {
        Keys({"PAGES"});
        ASSERT_TRUE(View().open) << c.key;
        Keys({c.key});
        EXPECT_EQ(Chooser(), nullptr) << c.key;
        EXPECT_EQ(Core()->OverlaidCount(), 0) << c.key;
        EXPECT_EQ(ShownGroup(), c.group) << c.key;
        EXPECT_EQ(ShownPageId(), c.page) << c.key;
        EXPECT_EQ(Core()->GroupWindowCount(), c.panes) << c.key;
    }
    EXPECT_EQ(gChooserFlutters, 0);
}

TEST_F(PageChooserTest, PagesOnASplitPageMovesTheFocusToTheOtherPane) {
    Boot(DefaultPageRows());
    Keys({"PAGES", "LEFT"});
    ASSERT_EQ(Core()->GroupWindowCount(), 2);
    const u16 before = Core()->FocusedWindowIndex();
    const bool chart = PageChooserOperatesChart();
    Keys({"PAGES"});
    ASSERT_TRUE(View().open);
    EXPECT_TRUE(View().split);
    Keys({"PAGES"});
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_NE(Core()->FocusedWindowIndex(), before);
    EXPECT_NE(PageChooserOperatesChart(), chart);
    // On a page of one pane PAGES only closes.
    Keys({"PAGES", "UP", "PAGES"});
    ASSERT_TRUE(View().open);
    EXPECT_FALSE(View().split);
    Keys({"PAGES"});
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(PageChooserOperatesChart(), !chart);
    EXPECT_EQ(Core()->FocusedWindowIndex(), 0);
}

// The page of two panes (id 4) tells which pane the next PAGES operates.
TEST_F(PageChooserTest, TheTwoPanePageNamesThePanePagesOperatesNext) {
    Boot({{0, "Sonar", 10, 0, 0, 4, "Sonar Chart", 10, 0, 0, {{1001, 0, 0, 240, 480}, {1002, 240, 0, 240, 480}}},
          {1, "Flasher", 20, 0, 0, 5, "Flasher", 10, 0, 0, {{1005, 0, 0, 480, 480}}}});
    Keys({"PAGES"});
    ASSERT_TRUE(View().open);
    const std::string first = View().help;
    Keys({"PAGES", "PAGES"});
    ASSERT_TRUE(View().open);
    const std::string second = View().help;
    const std::string sonar = "Tap pages again to operate Sonar.\n", chart = "Tap pages again to operate Chart.\n";
    EXPECT_TRUE(first.rfind(PageChooserOperatesChart() ? sonar : chart, 0) == 0) << first;
    EXPECT_TRUE(second.rfind(PageChooserOperatesChart() ? chart : sonar, 0) == 0) << second;
}

TEST_F(PageChooserTest, TheLongServiceSequenceOpensTheSonarDebugWindowTheShortOneSetsTheServiceFlag) {
    Boot(DefaultPageRows());
    EXPECT_FALSE(ServiceMode());
    // A wrong key restarts the sequence.
    Keys({"PAGES", "ZIN", "ZOUT", "ENTER", "ZIN", "ENTER"});
    ASSERT_NE(Chooser(), nullptr);
    EXPECT_FALSE(ServiceMode());
    EXPECT_EQ(factory.LastMade({1, 1004}), nullptr);
    Keys({"ZOUT", "ZOUT", "ENTER"});
    EXPECT_TRUE(ServiceMode());
    ASSERT_NE(Chooser(), nullptr);
    Keys({"ZIN", "ZOUT", "ZIN", "ENTER"});
    EXPECT_NE(factory.LastMade({1, 1004}), nullptr);
    EXPECT_EQ(Core()->OverlaidCount(), 1); // the chooser closed, the debug window open
}

// With one group PAGES never shows the chooser: it steps to the group's next page that is
// not a flasher page, hidden or disabled, and a group of one such page only flutters.
TEST_F(PageChooserTest, OneGroupStepsThroughItsPagesAtOnce) {
    Boot({{0, "Sonar", 10, 0, 0, 0, "Full", 10, 0, 0, {{1001, 0, 0, 480, 480}}},
          {0, "Sonar", 10, 0, 0, 1, "Zoom", 20, 0, 0, {{1003, 0, 0, 480, 480}}},
          {0, "Sonar", 10, 0, 0, 2, "Off", 30, 1, 0, {{1004, 0, 0, 480, 480}}},
          {0, "Sonar", 10, 0, 0, 5, "Flasher", 40, 0, 0, {{1005, 0, 0, 480, 480}}},
          {3, "Hidden", 20, 1, 0, 7, "Other", 10, 0, 0, {{1000, 0, 0, 480, 480}}}});
    const u32 expected[] = {1, 0, 1};
    for (u32 page : expected) {
        Keys({"PAGES"});
        EXPECT_EQ(Chooser(), nullptr);
        EXPECT_EQ(Core()->OverlaidCount(), 0);
        EXPECT_EQ(ShownGroup(), 0u);
        EXPECT_EQ(ShownPageId(), page);
    }
    EXPECT_EQ(gChooserFlutters, 0);
    EXPECT_EQ(factory.choosersMade, 3);
}

// Down's page walk goes round once: nothing else to choose gives one flutter, no hang.
TEST_F(PageChooserTest, AGroupWithNothingElseToChooseOnlyFlutters) {
    Boot({{0, "Sonar", 10, 0, 0, 0, "Full", 10, 0, 0, {{1001, 0, 0, 480, 480}}},
          {0, "Sonar", 10, 0, 0, 5, "Flasher", 20, 0, 0, {{1005, 0, 0, 480, 480}}},
          {0, "Sonar", 10, 0, 0, 6, "Flasher 2", 30, 0, 0, {{1006, 0, 0, 480, 480}}}});
    Keys({"PAGES"});
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(gChooserFlutters, 1);
    EXPECT_EQ(ShownPageId(), 0u);
}

// Hidden or disabled groups get no box and no direction: only visible groups count, so
// a direction past the last visible group chooses nothing and flutters.
TEST_F(PageChooserTest, HiddenAndDisabledGroupsGetNoDirection) {
    Boot({{0, "First", 10, 0, 0, 0, "a", 10, 0, 0, {{1001, 0, 0, 480, 480}}},
          {1, "Hidden", 20, 1, 0, 0, "b", 10, 0, 0, {{1002, 0, 0, 480, 480}}},
          {2, "Disabled", 30, 0, 1, 0, "c", 10, 0, 0, {{1003, 0, 0, 480, 480}}},
          {3, "Second", 40, 0, 0, 0, "d", 10, 0, 0, {{1004, 0, 0, 480, 480}}},
          {4, "Flasher", 50, 0, 0, 5, "Flasher", 10, 0, 0, {{1005, 0, 0, 480, 480}}}});
    Keys({"PAGES"});
    const tChooserView w = View();
    ASSERT_TRUE(w.open);
    EXPECT_EQ(w.target[kChooseUp], 0u);
    EXPECT_EQ(w.target[kChooseDown], 3u);
    EXPECT_EQ(w.target[kChooseRight], 4u);
    EXPECT_EQ(w.target[kChooseLeft], kNoStoredPage);
    EXPECT_FALSE(w.box[kChooseLeft].shown);

    Keys({"LEFT"});
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(gChooserFlutters, 1);
    EXPECT_EQ(ShownGroup(), 0u);
    Keys({"PAGES", "RIGHT"});
    EXPECT_EQ(ShownGroup(), 4u);
    // Down passes over a group whose last page is a flasher page.
    Keys({"PAGES"});
    ASSERT_TRUE(View().open);
    EXPECT_EQ(View().target[kChooseDown], 3u);
    Keys({"EXIT"});
    EXPECT_EQ(Chooser(), nullptr);
}

// Two visible groups and one hidden: Right and Left have no group.
TEST_F(PageChooserTest, AThirdGroupThatIsHiddenGivesRightNothing) {
    Boot({{0, "First", 10, 0, 0, 0, "a", 10, 0, 0, {{1001, 0, 0, 480, 480}}},
          {1, "Hidden", 20, 1, 1, 0, "b", 10, 0, 0, {{1002, 0, 0, 480, 480}}},
          {2, "Second", 30, 0, 0, 0, "c", 10, 0, 0, {{1003, 0, 0, 480, 480}}}});
    for (const char* key : {"RIGHT", "LEFT"}) {
        Keys({"PAGES"});
        const tChooserView w = View();
        ASSERT_TRUE(w.open) << key;
        EXPECT_FALSE(w.box[kChooseRight].shown);
        EXPECT_FALSE(w.box[kChooseLeft].shown);
        EXPECT_TRUE(w.box[kChooseUp].shown);
        EXPECT_TRUE(w.box[kChooseDown].shown);
        Keys({key});
        EXPECT_EQ(Chooser(), nullptr) << key;
        EXPECT_EQ(ShownGroup(), 0u) << key;
    }
    EXPECT_EQ(gChooserFlutters, 2);
}

// No group listed (every stored group unlisted): no current group, the chooser flutters
// and closes.
TEST_F(PageChooserTest, AnEmptyRegistryFluttersAndCloses) {
    Boot({{0, "Unlisted", 0xFFFF, 0, 0, 0, "a", 10, 0, 0, {{1001, 0, 0, 480, 480}}}});
    ASSERT_EQ(PageRegistry().GroupCount(), 0);
    ASSERT_EQ(Core()->GroupWindowCount(), 1);
    Keys({"PAGES"});
    EXPECT_EQ(factory.choosersMade, 1);
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(Core()->OverlaidCount(), 0);
    EXPECT_EQ(gChooserFlutters, 1);
}

// A model whose chooser capability is off: PAGES steps to the next visible group at once,
// round the registry, passing the hidden one.
TEST_F(PageChooserTest, TheCapabilityZeroModelCyclesTheGroups) {
    Boot(DefaultPageRows(), "FF100");
    const u32 expected[] = {1, 2, 4, 0, 1};
    for (u32 group : expected) {
        Keys({"PAGES"});
        EXPECT_EQ(Chooser(), nullptr);
        EXPECT_EQ(Core()->OverlaidCount(), 0);
        EXPECT_EQ(ShownGroup(), group);
    }
    EXPECT_EQ(gChooserFlutters, 0);
}

// The capability-zero model with one visible group and a hidden one: the page step of one
// group, not a search for a second group that never ends.
TEST_F(PageChooserTest, TheCapabilityZeroModelWithOneVisibleGroupStepsItsPages) {
    Boot({{0, "Sonar", 10, 0, 0, 0, "Full", 10, 0, 0, {{1001, 0, 0, 480, 480}}},
          {0, "Sonar", 10, 0, 0, 1, "Zoom", 20, 0, 0, {{1003, 0, 0, 480, 480}}},
          {1, "Hidden", 20, 1, 1, 0, "b", 10, 0, 0, {{1002, 0, 0, 480, 480}}}},
         "FF100");
    Keys({"PAGES"});
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(ShownGroup(), 0u);
    EXPECT_EQ(ShownPageId(), 1u);
}

} // namespace
