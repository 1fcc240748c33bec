// No label of the sonar pages is drawn over another: each text that shows is found whole on
// the LCD (every glyph pixel and halo pixel in its grey), apart from the texts beside it;
// a label that had no room is left out, not cut.
#include "tests/sonarui/flasher/flasher_fixture.h"

#include "services/event_generator/package_event_generator.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/pane_geometry.h"
#include "tests/support/lcd_ink_box.h"
#include "windows/window/window_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace unit_chart_labels_test {

constexpr u8 kBlack = 0;
constexpr u8 kWhite = 15;
constexpr u32 kScaleFlags = kTextCentre | kTextSizeMiddle | kTextHalo;
constexpr u32 kBottomFlags = kTextHalo | kTextBottom | kTextCentre;
constexpr u32 kGraphFlags = kTextRaise | kTextHalo;

bool Apart(const tRect& a, const tRect& b) { return a.IsValid() && b.IsValid() && !InkBoxesMeet(a, b); }

class ChartLabels : public FlasherTest {
protected:
    tRect Find(i32 font, const char* text, u32 flags, const tRect& anchors) {
        return FindWholeText(unit, font, text, flags, kBlack, kWhite, anchors);
    }
};

// "Simulating" stands at the top right over every chart page: the scale's top label of
// the pane beneath it ("0" in the pane's label font) shows whole below it.
TEST_F(ChartLabels, TheStatusLabelLeavesEachPagesTopLabelWhole) {
    struct tPage {
        const char* name;
        i32 group;  // -1: the first page; -2: the flasher page
        i32 font;
    } pages[] = {{"full", -1, kScaleLargeFont},
                 {"split zoom", 2, kScaleMajorFont},
                 {"split frequency", 1, kScaleLargeFont},
                 {"flasher page", -2, kScaleMajorFont}};
    FixRange(60);
    for (const tPage& page : pages) {
        SCOPED_TRACE(page.name);
        if (page.group >= 0) {
            OpenPage(u32(page.group));
        } else if (page.group == -2) {
            ASSERT_TRUE(ShowFlasherPage());
        }
        ASSERT_TRUE(unit.RunFor(3000));
        const tRect status = StatusLabelArea();
        ASSERT_TRUE(status.IsValid()) << "the built-in scene is simulated";
        // Anchors above the "10" (row 79).
        const tRect zero = Find(page.font, "0", kScaleFlags, tRect{380, 0, 479, 60});
        EXPECT_TRUE(Apart(zero, status)) << zero.left << "," << zero.top;
    }
}

// On the split frequency page the Water Temp box (x 118..197) stands where the left
// pane's "0" would: the label, which could only move down onto the "10", is left out
// rather than cut by the box.
TEST_F(ChartLabels, TheWaterTempBoxLeavesNoPieceOfTheLeftZero) {
    FixRange(60);
    OpenPage(1);
    ASSERT_TRUE(unit.RunFor(20000));
    i32 half = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { half = ChartTextHeight(kScaleLargeFont, tString("0")) / 2; }));
    // The left pane's scale line: black between white columns down rows 100..115.
    int xd = -1;
    for (int x = 237; x > 150 && xd < 0; --x) {
        int rows = 0;
        for (int y = 100; y < 116; ++y)
            rows += unit.LcdPixel(x, y) == kBlack && unit.LcdPixel(x - 1, y) == kWhite && unit.LcdPixel(x + 1, y) == kWhite;
        if (rows >= 12) xd = x;
    }
    ASSERT_GT(xd, 198);
    EXPECT_LT(TextInkShare(unit, kScaleLargeFont, "0", kScaleFlags, xd, half, kBlack, {tRect{0, 0, 199, 479}}), 0.2);
    EXPECT_TRUE(Find(kScaleMajorFont, "10", kScaleFlags, tRect{xd - 3, 60, xd + 3, 100}).IsValid());
    EXPECT_TRUE(unit.LcdMatchesGolden("split_frequency_labels"));
}

// The flasher page's narrow chart: "200kHz" moves left of the scale's "60".
TEST_F(ChartLabels, TheFlasherPagesFrequencyStandsLeftOfTheBottomLabel) {
    FixRange(60);
    ASSERT_TRUE(ShowFlasherPage());
    ASSERT_TRUE(unit.RunFor(5000));
    const tRect frequency = Find(kScaleMajorFont, "200kHz", kBottomFlags, tRect{330, 460, 470, 479});
    const tRect sixty = Find(kScaleMajorFont, "60", kScaleFlags, tRect{400, 440, 479, 479});
    EXPECT_TRUE(Apart(frequency, sixty));
    EXPECT_LE(sixty.bottom, 479);
}

// A stopped chart in cursor mode: the history bar takes the bottom 20 rows and the cursor's
// depth box stands on it; "200kHz" and "60" stand whole above the bar, the frequency left
// of the box.
TEST_F(ChartLabels, TheHistoryBarAndTheCursorBoxLeaveTheBottomLabelsWhole) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(20000));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Tap("LEFT"));
    const tRect frequency = Find(kScaleMajorFont, "200kHz", kBottomFlags, tRect{100, 400, 300, 479});
    const tRect sixty = Find(kScaleLargeFont, "60", kScaleFlags, tRect{400, 400, 479, 479});
    ASSERT_TRUE(frequency.IsValid());
    ASSERT_TRUE(sixty.IsValid());
    EXPECT_LT(frequency.bottom, 480 - 20);
    EXPECT_LT(sixty.bottom, 480 - 20);
    // The cursor's box: black from the cursor's x (237) rightwards, rows 435..459.
    EXPECT_LT(frequency.right, 237 - 1);
    EXPECT_EQ(unit.LcdPixel(238, 458), kBlack);
}

// The temperature graph over a 40 ft chart without the amplitude column: its numbers
// (rows 20 and 120) stand left of the scale, whose "10" is at row 119, and left of
// "Simulating".
TEST_F(ChartLabels, TheTemperatureGraphsNumbersStandClearOfTheScaleAndTheStatusLabel) {
    FixRange(40);
    ChangeDisplayFlags([](tSonarDisplayFlags& f) { f.f[kFlagTemperatureGraph] = 1; });
    ASSERT_TRUE(unit.RunFor(20000));
    const tRect ten = Find(kScaleMajorFont, "10", kScaleFlags, tRect{400, 100, 479, 140});
    const tRect top = Find(15, "51", kGraphFlags, tRect{300, 10, 440, 30});
    const tRect bottom = Find(15, "50", kGraphFlags, tRect{300, 110, 440, 130});
    ASSERT_TRUE(ten.IsValid());
    ASSERT_TRUE(top.IsValid());
    ASSERT_TRUE(bottom.IsValid());
    EXPECT_TRUE(Apart(top, StatusLabelArea()));
    EXPECT_TRUE(Apart(bottom, ten));
    EXPECT_LT(bottom.right, ten.left);
    EXPECT_EQ(top.left, bottom.left) << "one left edge";

    // In demo mode the label reads "Demo Mode  Simulating", wider: the top number moves
    // further left.
    ASSERT_TRUE(unit.RunOnTask([] { tPackageEventGenerator().SetDemoMode(1); }));
    ASSERT_TRUE(unit.RunFor(2000));
    const tRect wide = StatusLabelArea();
    ASSERT_LT(wide.left, top.left);
    const tRect moved = Find(15, "51", kGraphFlags, tRect{100, 10, 440, 30});
    EXPECT_TRUE(Apart(moved, wide)) << moved.left << ".." << moved.right << " " << wide.left;
}

// The split flasher beside the narrow chart: two dials 159 pixels wide. Each read-out and
// frequency label shows whole, the frequency under the dial's outer ring (radius 64 + 5
// about the centre at row 240) where the scale's labels take the room under the read-out;
// each of the scale's labels is whole or left out, never cut by another.
TEST_F(ChartLabels, TheSplitFlashersTextsStandApart) {
    FixRange(60);
    ASSERT_TRUE(ShowFlasherPage());
    ASSERT_TRUE(unit.Click("MENU"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(unit.Click("DOWN"));
    ASSERT_TRUE(unit.Click("ENTER"));
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_TRUE(unit.RunFor(3000));
    ASSERT_NE(Flasher(), nullptr);
    ASSERT_EQ(Flasher()->Identity().type, kDualFlasherType);
    const struct {
        int cx;
        const char* frequency;
    } dials[] = {{79, "83kHz"}, {239, "200kHz"}};
    for (const auto& dial : dials) {
        SCOPED_TRACE(dial.frequency);
        const tRect dialBox{dial.cx - 64, 240 - 64, dial.cx + 64, 240 + 64};
        const tRect frequency = FindWholeText(unit, 14, dial.frequency, kTextCentre, kBlack, kWhite,
                                              tRect{dial.cx - 2, 240, dial.cx + 2, 340});
        ASSERT_TRUE(frequency.IsValid());
        EXPECT_GT(frequency.top, 240 + 64 + 5);
        std::vector<tRect> found{frequency};
        // The labels' halo is the dial's face: the commonest grey inside the ring.
        int counts[16] = {};
        for (int y = 240 - 40; y <= 240 + 40; ++y)
            for (int x = dial.cx - 40; x <= dial.cx + 40; ++x) ++counts[unit.LcdPixel(x, y) & 15];
        const u8 face = u8(std::max_element(counts, counts + 16) - counts);
        for (const char* label : {"0", "10", "20", "30", "40", "50"}) {
            const tRect box = FindWholeText(unit, 14, label, kScaleFlags, kBlack, face, dialBox);
            if (!box.IsValid()) continue;
            for (const tRect& other : found) EXPECT_TRUE(Apart(box, other)) << label;
            found.push_back(box);
        }
        EXPECT_GE(found.size(), 4u) << "most of the scale's labels show";
    }
    EXPECT_TRUE(unit.LcdMatchesGolden("split_flasher_page"));
}

} // namespace unit_chart_labels_test
