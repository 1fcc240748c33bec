// A new owner's first set-up as they meet it: the emulator started headless on the
// virtual clock from a fresh folder, the language chosen from System by keys alone, the
// start-up wizard answered; the settings image read back, and after a restart the card's
// file sizes shown with the chosen language's decimal comma.
#include "tests/support/journey_cards.h"

#include "lib/settings/units.h"
#include "sonar/records/sonar_records.h"
#include "windows/group_manager/interface_group_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace language_wizard_journey_test {

namespace {

using namespace fftest;

// A model without the built-in scene: the chart stays as it is between shots.
constexpr const char* kModel = "FF210";

const std::string kToSystem = "click MENU\nclick UP\nclick ENTER\nclick ENTER\n";

// In System the second row (Language); in its list, four rows down (Deutsch), ENTER ends
// the edit and EXIT closes the window, which opens the wizard (the set-up never done).
// Each question focuses the button the answer before it chose for it: Yes, but No for ice
// fishing after Yes for lakes and for the advanced user after No for shallow water. ENTER
// answers the focused button; LEFT moves to Yes, RIGHT to No.
const std::string kJourney = "wait 500\nidle\nshot lcd w0_start.png\n" + kToSystem +
                             "click DOWN\nclick ENTER\nidle\nshot lcd w1_language.png\n"
                             "click DOWN\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\n"
                             "idle\nshot lcd w2_deutsch.png\n"
                             "click EXIT\nidle\nshot lcd w3_run_wizard.png\n"
                             "click ENTER\nidle\nshot lcd w4_lakes.png\n"
                             "click ENTER\nidle\nshot lcd w5_ice.png\n"
                             "click LEFT\nclick ENTER\nidle\nshot lcd w6_metric.png\n"
                             "click ENTER\nidle\nshot lcd w7_shallow.png\n"
                             "click RIGHT\nclick ENTER\nidle\nshot lcd w8_advanced.png\n"
                             "click LEFT\nclick ENTER\nidle\nshot lcd w9_done.png\n"
                             "quit\n";
const std::vector<std::string> kShots = {"w0_start", "w1_language", "w2_deutsch", "w3_run_wizard", "w4_lakes",
                                         "w5_ice",   "w6_metric",   "w7_shallow", "w8_advanced",   "w9_done"};

const std::string kBrowse = "wait 500\nidle\n" + kToSystem + "click ENTER\nidle\nshot lcd b0_browse.png\nquit\n";

// The rows of the dark bar that marks the selected list row, seen at column x.
struct tRows {
    int top = -1, bottom = -1;
};
tRows DarkBar(const tShot& s, int x, int y0, int y1) {
    tRows bar;
    for (int y = y0; y <= y1; ++y) {
        if (s.At(x, y) != 0) continue;
        if (bar.top < 0) bar.top = y;
        bar.bottom = y;
    }
    return bar;
}

// The lowest row of the bar holding text (white on the bar) in columns x0..x1; -1 when
// none.
int LowestText(const tShot& s, const tRows& bar, int x0, int x1) {
    int lowest = -1;
    for (int y = bar.top; y <= bar.bottom; ++y)
        for (int x = x0; x <= x1; ++x)
            if (s.At(x, y) == 255) lowest = y;
    return lowest;
}

u32 Word(const std::vector<u8>& bytes, size_t at, size_t size) {
    u32 v = 0;
    for (size_t i = 0; i < size && at + i < bytes.size(); ++i) v |= u32(bytes[at + i]) << (8 * i);
    return v;
}

TEST(LanguageWizardJourney, DeutschAndTheWizardsAnswersAreStoredAndSizesShowAComma) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"menu \"System\" opened", "power off"}), "") << r.output;
    EXPECT_EQ(r.output.find("Headless:"), std::string::npos) << r.output;
    const std::map<std::string, tShot> shots = ReadShots(unit, kShots);
    ASSERT_EQ(shots.size(), kShots.size()) << r.output;
    // Every key changed the screen: each question came in its turn.
    for (size_t i = 1; i < kShots.size(); ++i)
        EXPECT_FALSE(shots.at(kShots[i]) == shots.at(kShots[i - 1])) << kShots[i];

    const std::map<u32, std::vector<u8>> records = ReadStoredRecords(unit);
    for (u32 id : {kLanguageRecord, kInitialSetupRecord, kSonarPresetRecord, u32(26)})
        ASSERT_TRUE(records.count(id)) << "no record " << id;
    EXPECT_EQ(Word(records.at(kLanguageRecord), 0, 2), 4u) << "Deutsch";
    EXPECT_EQ(Word(records.at(kInitialSetupRecord), 0, 1), 1u) << "the set-up done";
    EXPECT_EQ(Word(records.at(kSonarPresetRecord), 0, 4), 2u) << "not shallow water";
    // The window factory's settings: the advanced user (its first byte) and ice fishing
    // (its seventh, after a byte and a word).
    EXPECT_EQ(records.at(26).size(), 8u);
    EXPECT_EQ(Word(records.at(26), 0, 1), 1u) << "advanced user";
    EXPECT_EQ(Word(records.at(26), 6, 1), 1u) << "ice fishing";
    const tStoredSettings stored = ReadStoredSettings(unit);
    ASSERT_TRUE(stored.unitsFound);
    EXPECT_EQ(stored.units.choice[kUnitsDepth], kDepthMetres);

    // Restarted with a card holding a file of 1536 bytes: Browse files shows "1,5KB".
    ASSERT_TRUE(MakeFolderCard(unit, {{"notes.txt", std::vector<u8>(1536, 'n')}}));
    const tJourneyRun again = RunJourney(unit, kBrowse, WithSlots("folder:0"));
    ASSERT_EQ(again.status, 0) << again.output;
    const tShot browse = ReadShot(unit, "b0_browse");
    ASSERT_EQ(browse.w, 480);
    // The one file's row is selected: white text on a dark bar, the size in the column
    // from x 305. Its first glyph ("1") stands on the baseline; the decimal comma reaches
    // below it, where a point would not.
    const tRows bar = DarkBar(browse, 8, 40, 120);
    ASSERT_GT(bar.bottom, bar.top + 8) << "no selected row";
    int first = 300;
    while (first < 470 && LowestText(browse, bar, first, first) < 0) ++first;
    int end = first;
    while (end < 470 && LowestText(browse, bar, end, end) >= 0) ++end;
    ASSERT_LT(end, 470) << "no size shown";
    const int baseline = LowestText(browse, bar, first, end - 1);
    EXPECT_GT(LowestText(browse, bar, end, 470), baseline) << "no comma below the baseline of \"1,5KB\"";
}

} // namespace

} // namespace language_wizard_journey_test
