// The card's files as a user meets them: the emulator started headless on the virtual
// clock from a fresh folder with a card in slot 0, Browse files reached from the page by
// keys alone (MENU, UP to Settings, ENTER, ENTER for System, ENTER for Browse files), a
// file deleted, replayed or started as an update; the card, the trace and the settings
// image read back after the unit quit.
#include "tests/support/journey_cards.h"
#include "tests/support/slgtool.h"

#include "sonar/records/sonar_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace file_journeys_test {

namespace {

using namespace fftest;

// A model without the built-in scene: the chart stays as it is between shots.
constexpr const char* kModel = "FF210";

const std::string kStart = "wait 500\nidle\nshot lcd f0_start.png\n";
const std::string kToBrowse =
    "click MENU\nclick UP\nclick ENTER\nclick ENTER\nclick ENTER\nidle\nshot lcd f1_browse.png\n";
const std::vector<std::string> kMenusOnTheWay = {"menu \"\" opened", "menu \"Settings\" opened",
                                                 "menu \"System\" opened"};

std::vector<u8> SonarLog(const tUnitFolder& unit, const std::string& name) {
    std::vector<u8> bytes = SonarLogBytes(unit, name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// The file window: x 55..424, its bottom on the screen's last row.
constexpr int kFileLeft = 55, kFileRight = 424, kFileBottom = 479;

TEST(FileJourneys, DeletingAFileOfAFatCardByKeysLeavesACleanVolume) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    const std::string card = unit.Path("card.img");
    ASSERT_EQ(MakeFatCard(card, 8, {{"b.slg", SonarLog(unit, "b.slg")}}), "");
    ASSERT_NE(FatCardListing(card).find("b.slg"), std::string::npos) << FatCardListing(card);

    // ENTER opens the file, RIGHT moves from Close to Delete, ENTER asks, LEFT moves from
    // No to Yes, ENTER deletes.
    const tJourneyRun r = RunJourney(unit,
                                     kStart + kToBrowse +
                                         "click ENTER\nidle\nshot lcd f2_file.png\n"
                                         "click RIGHT\nclick ENTER\nidle\nshot lcd f3_sure.png\n"
                                         "click LEFT\nclick ENTER\nidle\nshot lcd f4_deleted.png\n"
                                         "quit\n",
                                     WithSlots("mmc:" + card));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, kMenusOnTheWay), "") << r.output;
    EXPECT_EQ(r.output.find("Headless:"), std::string::npos) << r.output;

    const tShot browse = ReadShot(unit, "f1_browse");
    const tShot file = ReadShot(unit, "f2_file");
    ASSERT_EQ(file.w, 480);
    const tDifferingBox window = Difference(browse, file);
    EXPECT_EQ(window.left, kFileLeft);
    EXPECT_EQ(window.right, kFileRight);
    EXPECT_EQ(window.bottom, kFileBottom);
    // The question stands over the file window; Yes closes both and the list loses the row.
    EXPECT_FALSE(ReadShot(unit, "f3_sure") == file);
    EXPECT_FALSE(ReadShot(unit, "f4_deleted") == browse);

    const std::string listing = FatCardListing(card);
    EXPECT_EQ(listing.find("b.slg"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("B.SLG"), std::string::npos) << listing;
    ExpectFsckClean(card, unit.Path("volume.img"), "after the delete");
}

// Four logs on a FAT card, the second deleted by keys: the list is the one a card made
// with the other three shows (in name order, the same row selected), and the volume is
// clean.
TEST(FileJourneys, AfterADeleteTheFatCardsListStaysInNameOrder) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    const std::vector<u8> log = SonarLog(unit, "log.slg");
    const std::string card = unit.Path("card.img");
    ASSERT_EQ(MakeFatCard(card, 8, {{"a.slg", log}, {"b.slg", log}, {"c.slg", log}, {"d.slg", log}}), "");
    // DOWN to b.slg, ENTER opens it, RIGHT to Delete, ENTER asks, LEFT to Yes, ENTER.
    const tJourneyRun r = RunJourney(unit,
                                     kStart + kToBrowse +
                                         "click DOWN\nclick ENTER\nidle\n"
                                         "click RIGHT\nclick ENTER\nidle\nclick LEFT\nclick ENTER\nidle\n"
                                         "shot lcd f2_deleted.png\nquit\n",
                                     WithSlots("mmc:" + card));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string listing = FatCardListing(card);
    EXPECT_EQ(listing.find("b.slg"), std::string::npos) << listing;
    ExpectFsckClean(card, unit.Path("volume.img"), "after the delete");

    tUnitFolder other(kModel);
    ASSERT_TRUE(other.Ok());
    const std::string three = other.Path("card.img");
    ASSERT_EQ(MakeFatCard(three, 8, {{"a.slg", log}, {"c.slg", log}, {"d.slg", log}}), "");
    const tJourneyRun s = RunJourney(other, kStart + kToBrowse + "click DOWN\nidle\nshot lcd f2_three.png\nquit\n",
                                     WithSlots("mmc:" + three));
    ASSERT_EQ(s.status, 0) << s.output;
    const tShot deleted = ReadShot(unit, "f2_deleted");
    ASSERT_EQ(deleted.w, 480);
    EXPECT_TRUE(deleted == ReadShot(other, "f2_three")) << "the list after the delete is not a, c, d";
}

// A folder card names its files by host path.
std::string FolderCardName(const tUnitFolder& unit, const std::string& name) { return unit.Path("Maps0/" + name); }

// cardtool's file id of a file of the unit's folder card (-1 when it lists none).
long FolderCardFileId(const tUnitFolder& unit, const std::string& name) {
    std::string out;
    if (FatToolShell("'" + CardToolPath() + "' --base '" + unit.Exe() + "' --slot folder:0 ls", &out) != 0) return -1;
    const size_t at = out.find("\"" + FolderCardName(unit, name) + "\"");
    if (at == std::string::npos) return -1;
    const size_t line = out.rfind('\n', at);
    return std::strtol(out.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr, 10);
}

TEST(FileJourneys, PlayingASonarLogOfAFolderCardReplaysItAndRecordEightNamesIt) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    ASSERT_TRUE(MakeFolderCard(unit, {{"a.slg", SonarLog(unit, "a.slg")}}));

    // ENTER opens the file, LEFT moves from Close to Play, ENTER plays it.
    const tJourneyRun r = RunJourney(unit,
                                     kStart + kToBrowse +
                                         "click ENTER\nidle\nshot lcd f2_file.png\n"
                                         "click LEFT\nclick ENTER\nidle\nshot lcd f3_played.png\n"
                                         "quit\n",
                                     WithSlots("folder:0"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string replay = "Sonar replay: " + FolderCardName(unit, "a.slg");
    EXPECT_EQ(MissingInOrder(r.output, {"menu \"System\" opened", replay, "power off"}), "") << r.output;

    // Both windows closed: where the browse window's title bar stood, the page shows as
    // at start (its chart now replaying below).
    const tShot start = ReadShot(unit, "f0_start");
    const tShot browse = ReadShot(unit, "f1_browse");
    const tShot played = ReadShot(unit, "f3_played");
    ASSERT_EQ(played.w, 480);
    EXPECT_NE(browse.At(200, 12), start.At(200, 12));
    EXPECT_EQ(played.At(200, 12), start.At(200, 12));

    // Record 8: replay on, of a.slg's file id.
    const std::map<u32, std::vector<u8>> records = ReadStoredRecords(unit);
    ASSERT_TRUE(records.count(kSonarSimulationRecord)) << "no replay setting stored";
    const std::vector<u8>& stored = records.at(kSonarSimulationRecord);
    ASSERT_GE(stored.size(), 5u);
    EXPECT_EQ(stored[0], 1) << "replay on";
    const u32 fileId = u32(stored[1]) | u32(stored[2]) << 8 | u32(stored[3]) << 16 | u32(stored[4]) << 24;
    EXPECT_EQ(long(fileId), FolderCardFileId(unit, "a.slg"));
}

TEST(FileJourneys, AnUpdateFileOpensTheUpdateWindowAloneAndExitLeavesThePageAsAtStart) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    // An update file whose header says update data (its fourth word is not 1).
    std::vector<u8> update(300, 0);
    for (size_t i = 0; i < update.size(); ++i) update[i] = u8(i * 7 + 3);
    update[12] = 2;
    update[13] = update[14] = update[15] = 0;
    ASSERT_TRUE(MakeFolderCard(unit, {{"x.guf", update}}));

    // ENTER opens the file, LEFT moves from Close to Update, ENTER starts it.
    const tJourneyRun r = RunJourney(unit,
                                     kStart + kToBrowse +
                                         "click ENTER\nidle\nshot lcd f2_file.png\n"
                                         "click LEFT\nclick ENTER\nidle\nshot lcd f3_update.png\n"
                                         "click EXIT\nidle\nshot lcd f4_exit.png\n"
                                         "quit\n",
                                     WithSlots("folder:0"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, kMenusOnTheWay), "") << r.output;

    const tShot start = ReadShot(unit, "f0_start");
    const tShot updating = ReadShot(unit, "f3_update");
    ASSERT_EQ(updating.w, 480);
    // The update window fills the screen alone: it differs from the page from corner to
    // corner and shows nothing of the file and browse windows; EXIT leaves the page with no
    // window over it.
    const tDifferingBox whole = Difference(start, updating);
    EXPECT_LE(whole.left, 2);
    EXPECT_GE(whole.right, 477);
    EXPECT_LE(whole.top, 2);
    EXPECT_GE(whole.bottom, 477);
    const tShot file = ReadShot(unit, "f2_file");
    EXPECT_FALSE(Difference(file, updating).Empty());
    EXPECT_FALSE(updating == ReadShot(unit, "f1_browse"));
    EXPECT_TRUE(ReadShot(unit, "f4_exit") == start);
}

} // namespace

} // namespace file_journeys_test
