// Windows opened from the System menu as a user leaves them: the emulator started headless
// on the virtual clock from a fresh folder, by keys alone. Browse files and the language
// window (with the start-up wizard it opens on a new unit) give the focus back to the
// System menu when they close; Play in the file window starts a replay with no menu left
// over the chart.
#include "tests/support/journey_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menu_level_journeys_test {

namespace {

using namespace fftest;

// A model without the built-in scene: the chart stays as it is between shots.
constexpr const char* kModel = "FF210";

const std::string kToSystem = "wait 500\nidle\nclick MENU\nclick UP\nclick ENTER\nclick ENTER\nidle\n";

TEST(MenuLevelJourneys, BrowseFilesClosedGivesTheFocusBackToSystem) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    ASSERT_TRUE(MakeFolderCard(unit, {{"a.txt", {'h', 'i', '\n'}}}));
    const tJourneyRun r = RunJourney(unit,
                                     kToSystem + "shot lcd m0_system.png\n"
                                                 "click ENTER\nidle\nshot lcd m1_browse.png\n"
                                                 "click EXIT\nidle\nshot lcd m2_closed.png\n"
                                                 // Still System: DOWN selects Language.
                                                 "click DOWN\nidle\nshot lcd m3_down.png\nquit\n",
                                     WithSlots("folder:0"));
    ASSERT_EQ(r.status, 0) << r.output;
    const tShot system = ReadShot(unit, "m0_system");
    ASSERT_EQ(system.w, 480);
    EXPECT_FALSE(ReadShot(unit, "m1_browse") == system);
    EXPECT_TRUE(ReadShot(unit, "m2_closed") == system) << "the menu after Browse files is not System as left";
    EXPECT_FALSE(ReadShot(unit, "m3_down") == system);
}

TEST(MenuLevelJourneys, TheWizardsLastAnswerGivesTheFocusBackToSystem) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    // Language is System's second row; ENTER ends the list's edit, EXIT closes the window,
    // which opens the wizard (the set-up never done); RIGHT, ENTER answers No to running
    // it, its last answer.
    const tJourneyRun r = RunJourney(unit, kToSystem + "click DOWN\nidle\nshot lcd w0_system.png\n"
                                                       "click ENTER\nidle\nclick ENTER\nidle\n"
                                                       "click EXIT\nidle\nshot lcd w1_wizard.png\n"
                                                       "click RIGHT\nclick ENTER\nidle\nshot lcd w2_done.png\n"
                                                       "quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const tShot system = ReadShot(unit, "w0_system");
    ASSERT_EQ(system.w, 480);
    EXPECT_FALSE(ReadShot(unit, "w1_wizard") == system);
    EXPECT_TRUE(ReadShot(unit, "w2_done") == system) << "the menu after the wizard is not System as left";
}

TEST(MenuLevelJourneys, PlayLeavesNoMenuOverTheReplay) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    const std::vector<u8> log = SonarLogBytes(unit, "a.slg");
    ASSERT_FALSE(log.empty());
    ASSERT_TRUE(MakeFolderCard(unit, {{"a.slg", log}}));
    // Browse files, ENTER on the log, LEFT from Close to Play, ENTER plays it; then MENU
    // opens the chart's own menu, which it would close were a menu still open.
    const tJourneyRun r = RunJourney(unit,
                                     kToSystem + "click ENTER\nidle\nclick ENTER\nidle\n"
                                                 "click LEFT\nclick ENTER\nidle\nshot lcd p0_played.png\n"
                                                 "click MENU\nidle\nshot lcd p1_menu.png\nquit\n",
                                     WithSlots("folder:0"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"menu \"\" opened", "menu \"System\" opened", "Sonar replay:",
                                        "menu \"\" opened", "power off"}),
              "")
        << r.output;
    EXPECT_EQ(CountOf(r.output, "menu \"\" opened"), 2) << r.output;
    // The played chart has no menu over it where System stood (its title bar's grey).
    const tShot played = ReadShot(unit, "p0_played");
    const tShot menu = ReadShot(unit, "p1_menu");
    ASSERT_EQ(played.w, 480);
    EXPECT_FALSE(Difference(played, menu).Empty());
}

} // namespace

} // namespace menu_level_journeys_test
