// A user's first journeys through the pages and the settings menus: the emulator started
// headless on the virtual clock from fresh folders, a screenshot after every step, the
// settings image read back after it quit.
#include "lib/settings/units.h"
#include "storage/settings/group_layout.h"
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <map>

namespace e2e_pages_menus_test {

namespace {

using namespace fftest;

// The greys the screen shows, lit at the default brightness: ink (frames, the current
// chooser box, the focus frame, grey 0), the selected menu row's bar (grey 4, #909090), a
// menu's other rows and the chooser's ground (grey 15, white), the sonar chart's ground
// where no column came (white).
constexpr u8 kInk = 0;
constexpr u8 kSelectedBar = 144;
constexpr u8 kLightGround = 255;
constexpr u8 kChartGround = 255;

// A model without the built-in scene: the sonar charts stay as they are between shots.
constexpr const char* kStillModel = "FF210";

// The shot's part x0..x1, y0..y1 (a menu's rectangle: the chart round it follows the
// units the menus change).
tShot Part(const tShot& s, int x0, int y0, int x1, int y1) {
    tShot p;
    p.w = x1 - x0 + 1;
    p.h = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int c = 0; c < 3; ++c) p.rgb.push_back(s.rgb[(size_t(y) * size_t(s.w) + size_t(x)) * 3 + size_t(c)]);
    return p;
}

// The default pages: groups 0-4 with one pane each, the flasher page (group 4) with two.
const std::map<u32, u16> kDefaultItems = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}};

// --- Journey (a): the page chooser -------------------------------------------------------

const char kPagesJourney[] =
    "wait 500\nidle\nshot lcd a1_full.png\n"
    "click PAGES\nidle\nshot lcd a2_chooser.png\n"
    "click DOWN\nidle\nshot lcd a3_split.png\n"
    "click PAGES\nidle\nshot lcd a4_chooser.png\n"
    "click LEFT\nidle\nshot lcd a5_flasher.png\n"
    "click PAGES\nidle\nshot lcd a6_chooser.png\n"
    "click PAGES\nidle\nshot lcd a7_focus.png\n"
    "quit\n";
const std::vector<std::string> kPagesShots = {"a1_full",    "a2_chooser", "a3_split", "a4_chooser",
                                              "a5_flasher", "a6_chooser", "a7_focus"};

// The chooser (480 x 480, title row 25, help text 70 high a margin of 5 above the bottom)
// has its cross in the middle of the space between: (240, 215). Each box's near edge
// stands 42 from there, in ink; 7 further out lies the box's padding, dark in the current
// box only.
constexpr int kCrossX = 240, kCrossY = 215;
struct tChooserBoxPoints {
    int edgeX, edgeY, insideX, insideY;
};
constexpr tChooserBoxPoints kUpBox{kCrossX, kCrossY - 42, kCrossX, kCrossY - 49};
constexpr tChooserBoxPoints kDownBox{kCrossX, kCrossY + 42, kCrossX, kCrossY + 49};
constexpr tChooserBoxPoints kLeftBox{kCrossX - 42, kCrossY, kCrossX - 49, kCrossY};
constexpr tChooserBoxPoints kRightBox{kCrossX + 42, kCrossY, kCrossX + 49, kCrossY};

void ExpectChooser(const tShot& shot, const tChooserBoxPoints& current, const char* name) {
    for (const tChooserBoxPoints& box : {kUpBox, kDownBox, kLeftBox, kRightBox}) {
        EXPECT_EQ(shot.At(box.edgeX, box.edgeY), kInk) << name << ": a box's edge at " << box.edgeX << "," << box.edgeY;
        const bool isCurrent = box.insideX == current.insideX && box.insideY == current.insideY;
        EXPECT_EQ(shot.At(box.insideX, box.insideY), isCurrent ? kInk : kLightGround)
            << name << ": inside the box at " << box.insideX << "," << box.insideY;
    }
    // The help text (rows 405-474) holds text.
    EXPECT_GT(shot.Count(kInk, 10, 410, 469, 469), 200) << name;
}

TEST(HeadlessJourneys, PageChooserWalksThePagesAndMovesTheFocus) {
    std::vector<std::map<std::string, tShot>> runs;
    for (int run = 0; run < 2; ++run) {
        tUnitFolder unit(kStillModel);
        ASSERT_TRUE(unit.Ok());
        const tJourneyRun r = RunJourney(unit, kPagesJourney);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(MissingInOrder(r.output,
                                 {"page opened: group 0 page 0 \"Full Sonar Chart\", 1 panes", "key down 8",
                                  "key down 1", "page opened: group 1 page 0 \"Split Frequency Sonar Chart\", 1 panes",
                                  "key down 8", "key down 2", "page opened: group 4 page 0 \"Flasher\", 2 panes, pane 0",
                                  "key down 8", "key down 8", "pane 1 focused", "power off"}),
                  "")
            << r.output;
        EXPECT_EQ(r.output.find("Headless:"), std::string::npos) << r.output; // always idle in time
        std::map<std::string, tShot> shots = ReadShots(unit, kPagesShots);
        ASSERT_EQ(shots.size(), kPagesShots.size()) << r.output;

        // The full sonar chart fills the screen: its ground, its depth scale's line (black
        // between white) near the right edge.
        const tShot& full = shots["a1_full"];
        EXPECT_EQ(full.At(240, 240), kChartGround);
        bool scaleLine = false;
        for (int x = 380; x < 478 && !scaleLine; ++x)
            scaleLine = full.At(x, 270) == kInk && full.At(x - 1, 270) == kLightGround && full.At(x + 1, 270) == kLightGround;
        EXPECT_TRUE(scaleLine);
        // PAGES: the chooser over it, the current page's box (up) dark.
        ExpectChooser(shots["a2_chooser"], kUpBox, "first chooser");
        // DOWN chose the split frequency page: two panes, the separator at x 240.
        EXPECT_NE(shots["a3_split"], full);
        EXPECT_EQ(shots["a3_split"].At(239, 240), kLightGround);
        EXPECT_EQ(shots["a3_split"].At(242, 240), kInk);
        // The chooser again, now with the down box current; LEFT chose the flasher.
        ExpectChooser(shots["a4_chooser"], kDownBox, "second chooser");
        ExpectChooser(shots["a6_chooser"], kLeftBox, "third chooser");

        // The flasher page: the flasher (0..319, on its light ground) and the chart pane
        // (320..479, with a one-pixel frame); the focused pane has the focus frame, whose
        // inner line stands one pixel inside the pane.
        const tShot& flasher = shots["a5_flasher"];
        const tShot& moved = shots["a7_focus"];
        EXPECT_NE(flasher, full);
        EXPECT_EQ(flasher.At(1, 240), kInk);      // pane 0 focused
        EXPECT_EQ(flasher.At(318, 240), kInk);
        EXPECT_EQ(flasher.At(160, 478), kInk);
        EXPECT_EQ(flasher.At(321, 240), kChartGround);
        EXPECT_EQ(flasher.At(478, 240), kChartGround);
        EXPECT_EQ(moved.At(1, 240), kLightGround); // PAGES twice: pane 1 focused
        EXPECT_EQ(moved.At(318, 240), kLightGround);
        EXPECT_EQ(moved.At(321, 240), kInk);
        EXPECT_EQ(moved.At(478, 240), kInk);
        EXPECT_EQ(moved.At(400, 478), kInk);
        // The rest of the chart pane stays: the difference ends on its focus line (the
        // flasher's echoes moved on meanwhile, and it has no frame of its own).
        const tDifferingBox d = Difference(flasher, moved);
        EXPECT_EQ(d.left, 0);
        EXPECT_EQ(d.right, 478);
        runs.push_back(std::move(shots));
    }
    // Two runs of one script give the same pictures.
    for (const std::string& name : kPagesShots) EXPECT_TRUE(runs[0][name] == runs[1][name]) << name;
}

// --- Journey (b): the settings menus ------------------------------------------------------

const char kMenusJourney[] =
    "wait 500\nidle\nshot lcd b00_page.png\n"
    "click MENU\nidle\nshot lcd b01_menu.png\n"
    "click UP\nidle\nshot lcd b02_menu_down.png\n"
    "click ENTER\nidle\nshot lcd b03_settings.png\n"
    "click DOWN\nclick DOWN\nidle\nshot lcd b04_settings_units.png\n"
    "click ENTER\nidle\nshot lcd b05_units_feet.png\n"
    "click DOWN\nclick DOWN\nclick DOWN\nclick DOWN\nidle\nshot lcd b06_depth.png\n"
    "click ENTER\nidle\nshot lcd b07_depth_open.png\n"
    "click DOWN\nclick DOWN\nidle\nshot lcd b08_meters.png\n"
    "click ENTER\nidle\nshot lcd b09_chosen.png\n"
    "click EXIT\nidle\nshot lcd b10_exit_settings.png\n"
    "click EXIT\nidle\nshot lcd b11_exit_context.png\n"
    // At 500 + 16 clicks of 100 ms: Units again.
    "click MENU\nclick UP\nclick ENTER\nclick DOWN\nclick DOWN\nclick ENTER\nidle\nshot lcd b12_units_meters.png\n"
    "quit\n";
const std::vector<std::string> kMenusShots = {
    "b00_page",   "b01_menu",          "b02_menu_down",    "b03_settings",    "b04_settings_units",
    "b05_units_feet", "b06_depth",     "b07_depth_open",   "b08_meters",      "b09_chosen",
    "b10_exit_settings", "b11_exit_context", "b12_units_meters"};
// Straight to Units at the same virtual time as the journey's second visit.
const char kUnitsAgain[] =
    "wait 2100\n"
    "click MENU\nclick UP\nclick ENTER\nclick DOWN\nclick DOWN\nclick ENTER\nidle\nshot lcd c1_units.png\n"
    "quit\n";

// A menu is 360 wide, centred: x 60..419; rows 28 high below a 25-pixel title, at x 62
// (inside the 2-pixel border). The chart's context menu has 11 rows (its seven sonar
// rows, a separator, "Overlay data", a separator, "Settings") of which it shows 10: 353
// high, y 63, rows from 88. Units' 7 rows make it 269 high: y 105, rows from 130, each
// row's value box 140 wide ending 8 in from the row's right edge: x 270..409.
constexpr int kMenuRowX = 72;
constexpr int kContextRowsTop = 88;
constexpr int kContextTop = 63;
constexpr int kContextSeparatorRow = 7;
constexpr int kContextShownRows = 10;
constexpr int kUnitsRowsTop = 130;
constexpr int kRowHeight = 28;
int RowMiddle(int rowsTop, int row) { return rowsTop + row * kRowHeight + kRowHeight / 2; }

TEST(HeadlessJourneys, SettingsMenusChooseMetersForDepthAndKeepIt) {
    tUnitFolder unit(kStillModel);
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kMenusJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"page opened: group 0 page 0 \"Full Sonar Chart\"", "key down 4",
                                        "menu \"\" opened: 11 rows, row 0 selected", "key down 6",
                                        "menu \"Settings\" opened: 5 rows, row 0 selected", "key down 6",
                                        "menu \"Units\" opened: 7 rows, row 0 selected", "key down 5",
                                        "key down 5", "key down 4", "menu \"\" opened",
                                        "menu \"Settings\" opened",
                                        "menu \"Units\" opened", "power off"}),
              "")
        << r.output;
    EXPECT_EQ(r.output.find("Headless:"), std::string::npos) << r.output;
    std::map<std::string, tShot> shots = ReadShots(unit, kMenusShots);
    ASSERT_EQ(shots.size(), kMenusShots.size()) << r.output;

    // MENU: "Adjust" selected (the dark bar), "Range" below it, the separator's line.
    const tShot& menu = shots["b01_menu"];
    EXPECT_EQ(menu.At(60, kContextTop), kInk);
    EXPECT_EQ(menu.At(59, kContextTop), kChartGround);
    EXPECT_EQ(menu.At(419, kContextTop), kInk);
    EXPECT_EQ(menu.At(420, kContextTop), kChartGround);
    EXPECT_EQ(menu.At(kMenuRowX, RowMiddle(kContextRowsTop, 0)), kSelectedBar);
    EXPECT_EQ(menu.At(kMenuRowX, RowMiddle(kContextRowsTop, 1)), kLightGround);
    EXPECT_EQ(menu.At(kMenuRowX, RowMiddle(kContextRowsTop, kContextSeparatorRow)), kInk);
    // UP wraps round to the last row, "Settings": the menu scrolls one row to show it.
    const tShot& down = shots["b02_menu_down"];
    EXPECT_EQ(down.At(kMenuRowX, RowMiddle(kContextRowsTop, 0)), kLightGround);
    EXPECT_EQ(down.At(kMenuRowX, RowMiddle(kContextRowsTop, kContextSeparatorRow - 1)), kInk);
    EXPECT_EQ(down.At(kMenuRowX, RowMiddle(kContextRowsTop, kContextShownRows - 1)), kSelectedBar);
    // Settings: 5 rows, 213 high (y 133, rows from 158); DOWN twice selects Units.
    EXPECT_EQ(shots["b03_settings"].At(kMenuRowX, RowMiddle(158, 0)), kSelectedBar);
    EXPECT_EQ(shots["b04_settings_units"].At(kMenuRowX, RowMiddle(158, 0)), kLightGround);
    EXPECT_EQ(shots["b04_settings_units"].At(kMenuRowX, RowMiddle(158, 2)), kSelectedBar);
    // Units: Mode selected; DOWN four times selects Depth.
    const tShot& feet = shots["b05_units_feet"];
    EXPECT_EQ(feet.At(kMenuRowX, RowMiddle(kUnitsRowsTop, 0)), kSelectedBar);
    EXPECT_EQ(shots["b06_depth"].At(kMenuRowX, RowMiddle(kUnitsRowsTop, 4)), kSelectedBar);
    EXPECT_EQ(shots["b06_depth"].At(kMenuRowX, RowMiddle(kUnitsRowsTop, 0)), kLightGround);
    // ENTER opens Depth's list below its box; DOWN twice moves its highlight.
    EXPECT_NE(shots["b07_depth_open"], shots["b06_depth"]);
    EXPECT_NE(shots["b08_meters"], shots["b07_depth_open"]);
    const tDifferingBox listMove = Difference(shots["b07_depth_open"], shots["b08_meters"]);
    EXPECT_GE(listMove.left, 270);
    EXPECT_LE(listMove.right, 409);
    EXPECT_GT(listMove.top, RowMiddle(kUnitsRowsTop, 4) + 20 / 2 - 1); // below Depth's 20-pixel box
    // ENTER takes Meters: the record row answers its owner and only its level closes:
    // Settings as it was (y 133..345), "Units" selected, nothing of the Units menu left.
    EXPECT_TRUE(Part(shots["b09_chosen"], 60, 105, 419, 373) == Part(shots["b04_settings_units"], 60, 105, 419, 373));
    // EXIT goes back one level at a time: the context menu with "Settings" selected, then
    // the page as it was before the menus (its depth scale now in metres).
    EXPECT_TRUE(Part(shots["b10_exit_settings"], 60, 105, 419, 373) == Part(shots["b02_menu_down"], 60, 105, 419, 373));
    EXPECT_TRUE(Part(shots["b11_exit_context"], 60, 105, 380, 373) == Part(shots["b00_page"], 60, 105, 380, 373));
    EXPECT_EQ(shots["b11_exit_context"].At(kMenuRowX, RowMiddle(kContextRowsTop, 0)), kChartGround);
    // Units again (y 105..373): only the Mode value (now custom) and the Depth value changed.
    const tShot& meters = shots["b12_units_meters"];
    tDifferingBox changed =
        DifferingBox(Part(feet, 60, 105, 419, 373).rgb, Part(meters, 60, 105, 419, 373).rgb, 360, 269);
    changed.left += 60;
    changed.right += 60;
    changed.top += 105;
    changed.bottom += 105;
    EXPECT_GE(changed.left, 270);
    EXPECT_LE(changed.right, 409);
    EXPECT_GE(changed.top, kUnitsRowsTop);
    EXPECT_LT(changed.bottom, kUnitsRowsTop + 5 * kRowHeight);
    for (int y = kUnitsRowsTop + kRowHeight; y < kUnitsRowsTop + 4 * kRowHeight; ++y) {
        for (int x = 270; x <= 409; ++x) ASSERT_EQ(feet.At(x, y), meters.At(x, y)) << x << "," << y;
    }

    // After quit: record 4 holds depth 2 (metres), a custom choice; the default pages once.
    const tStoredSettings first = ReadStoredSettings(unit);
    ASSERT_TRUE(first.unitsFound);
    EXPECT_EQ(first.units.choice[kUnitsDepth], kDepthMetres);
    EXPECT_EQ(first.units.custom, 1);
    EXPECT_EQ(first.groups, 5);
    EXPECT_EQ(first.itemsOfGroup, kDefaultItems);

    // A second run on that folder reaches Units at the same virtual time: the same menu,
    // and the pages did not grow.
    const tJourneyRun again = RunJourney(unit, kUnitsAgain);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(MissingInOrder(again.output, {"menu \"Units\" opened: 7 rows", "power off"}), "") << again.output;
    std::map<std::string, tShot> second = ReadShots(unit, {"c1_units"});
    ASSERT_EQ(second.size(), 1u) << again.output;
    EXPECT_TRUE(Part(second["c1_units"], 60, 105, 419, 373) == Part(meters, 60, 105, 419, 373));
    const tStoredSettings after = ReadStoredSettings(unit);
    EXPECT_EQ(after.units.choice[kUnitsDepth], kDepthMetres);
    EXPECT_EQ(after.groups, 5);
    EXPECT_EQ(after.itemsOfGroup, kDefaultItems);

    // Two runs of one script from fresh folders give the same pictures.
    tUnitFolder other(kStillModel);
    ASSERT_TRUE(other.Ok());
    const tJourneyRun repeat = RunJourney(other, kMenusJourney);
    ASSERT_EQ(repeat.status, 0) << repeat.output;
    std::map<std::string, tShot> repeated = ReadShots(other, kMenusShots);
    ASSERT_EQ(repeated.size(), kMenusShots.size());
    for (const std::string& name : kMenusShots) EXPECT_TRUE(repeated[name] == shots[name]) << name;
}

// --- Journey (c): down the menu levels and back ------------------------------------------

const char kLevelsJourney[] =
    "wait 500\nidle\nshot lcd d00_page.png\n"
    "click MENU\nidle\nshot lcd d01_context.png\n"
    "click UP\nidle\nshot lcd d02_context_settings.png\n"
    "click ENTER\nidle\nshot lcd d03_settings.png\n"
    "click DOWN\nidle\nshot lcd d04_settings_alarms.png\n"
    "click ENTER\nidle\nshot lcd d05_alarms.png\n"
    "click ENTER\nidle\nshot lcd d06_shallow.png\n"
    "click EXIT\nidle\nshot lcd d07_exit.png\n"
    "click RIGHT\nidle\nshot lcd d08_shallow_again.png\n"
    "click LEFT\nidle\nshot lcd d09_left.png\n"
    "click LEFT\nidle\nshot lcd d10_left_again.png\n"
    "click UP\nidle\nshot lcd d11_settings_system.png\n"
    "click ENTER\nidle\nshot lcd d12_system.png\n"
    "click DOWN\nclick DOWN\nclick DOWN\nidle\nshot lcd d13_advanced.png\n"
    "click ENTER\nidle\nshot lcd d14_toggled.png\n"
    "click ENTER\nclick DOWN\nclick DOWN\nclick DOWN\nidle\nshot lcd d15_advanced_on.png\n"
    "click MENU\nidle\nshot lcd d16_all_closed.png\n"
    "quit\n";
const std::vector<std::string> kLevelsShots = {
    "d00_page",      "d01_context",   "d02_context_settings", "d03_settings",        "d04_settings_alarms",
    "d05_alarms",    "d06_shallow",   "d07_exit",             "d08_shallow_again",   "d09_left",
    "d10_left_again", "d11_settings_system", "d12_system",    "d13_advanced",        "d14_toggled",
    "d15_advanced_on", "d16_all_closed"};

TEST(HeadlessJourneys, ExitAndLeftGoBackOneMenuLevelAndAToggleClosesOnlyItsLevel) {
    tUnitFolder unit(kStillModel);
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kLevelsJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"menu \"Settings\" opened", "menu \"Alarms\" opened", "menu \"Shallow\" opened",
                                        "menu \"Shallow\" opened", "menu \"System\" opened",
                                        "menu \"System\" opened", "power off"}),
              "")
        << r.output;
    std::map<std::string, tShot> shots = ReadShots(unit, kLevelsShots);
    ASSERT_EQ(shots.size(), kLevelsShots.size()) << r.output;
    // A sub-menu is drawn alone over the page: no row of Settings (5 rows from y 158)
    // shows round Alarms (2 rows from y 200).
    EXPECT_EQ(shots["d05_alarms"].At(kMenuRowX, RowMiddle(158, 0)), kChartGround);
    EXPECT_NE(shots["d05_alarms"], shots["d04_settings_alarms"]);
    // EXIT and LEFT go back one level to the row that opened the sub-menu, shown as it was.
    EXPECT_TRUE(shots["d07_exit"] == shots["d05_alarms"]);
    EXPECT_TRUE(shots["d08_shallow_again"] == shots["d06_shallow"]);
    EXPECT_TRUE(shots["d09_left"] == shots["d05_alarms"]);
    EXPECT_TRUE(shots["d10_left_again"] == shots["d04_settings_alarms"]);
    // The toggle closes System only: Settings with "System" selected; System again shows
    // the toggle on, nothing else changed.
    EXPECT_TRUE(shots["d14_toggled"] == shots["d11_settings_system"]);
    const tDifferingBox tick = Difference(shots["d13_advanced"], shots["d15_advanced_on"]);
    EXPECT_GE(tick.left, 380);
    EXPECT_LE(tick.right, 419);
    // MENU closes every level.
    EXPECT_TRUE(shots["d16_all_closed"] == shots["d00_page"]);
}

// --- Journey (d): a depth too large for the shallow alarm ---------------------------------

const char kDepthJourney[] =
    "wait 500\nidle\nshot lcd e00_page.png\n"
    "click MENU\nclick UP\nclick ENTER\nclick DOWN\nclick ENTER\nidle\nshot lcd e01_alarms.png\n"
    "click ENTER\nidle\nshot lcd e02_shallow.png\n"
    "click DOWN\nidle\nshot lcd e03_depth.png\n"
    "click UP\nidle\nshot lcd e04_up.png\n"
    "click UP\nidle\nshot lcd e05_up.png\n"
    "click RIGHT\nidle\nshot lcd e06_entry.png\n"
    "click UP\nidle\nshot lcd e07_digit.png\n"
    "click ENTER\nidle\nshot lcd e08_too_large.png\n"
    "click ENTER\nidle\nshot lcd e09_ok.png\n"
    "click EXIT\nidle\nshot lcd e10_exit.png\n"
    "quit\n";
const std::vector<std::string> kDepthShots = {"e00_page", "e01_alarms", "e02_shallow", "e03_depth",
                                              "e04_up",   "e05_up",     "e06_entry",   "e07_digit",
                                              "e08_too_large", "e09_ok", "e10_exit"};

TEST(HeadlessJourneys, ADepthTooLargeShowsItsBoxAloneAndTheEntryComesBackAsItWas) {
    tUnitFolder unit(kStillModel);
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kDepthJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    std::map<std::string, tShot> shots = ReadShots(unit, kDepthShots);
    ASSERT_EQ(shots.size(), kDepthShots.size()) << r.output;
    // UP twice comes back to Depth; RIGHT opens the entry (280 x 130, centred) over the
    // page alone: the menus are not drawn under it.
    EXPECT_TRUE(shots["e05_up"] == shots["e03_depth"]);
    const tDifferingBox entry = Difference(shots["e00_page"], shots["e06_entry"]);
    EXPECT_EQ(entry.left, 100);
    EXPECT_EQ(entry.right, 379);
    EXPECT_EQ(entry.top, 175);
    EXPECT_EQ(entry.bottom, 304);
    // The error box over the page: nothing of the entry shows round it.
    const tDifferingBox box = Difference(shots["e00_page"], shots["e08_too_large"]);
    EXPECT_EQ(box.left, 105);
    EXPECT_EQ(box.right, 373);
    EXPECT_EQ(box.top, 179);
    EXPECT_EQ(box.bottom, 299);
    EXPECT_EQ(shots["e08_too_large"].At(102, 240), kChartGround);
    EXPECT_EQ(shots["e08_too_large"].At(376, 240), kChartGround);
    // OK: the entry as it was; EXIT: the Shallow menu it was opened from, Depth selected.
    EXPECT_TRUE(shots["e09_ok"] == shots["e07_digit"]);
    EXPECT_TRUE(shots["e10_exit"] == shots["e03_depth"]);
}

} // namespace

} // namespace e2e_pages_menus_test
