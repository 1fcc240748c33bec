// The flasher on a booted unit: its geometry by pane, its keys, its context menu, its
// reload on the options and range events, and what it draws for ranges it cannot show.
#include "flasher_fixture.h"

#include "sonar/server/sonar_server.h"
#include "windows/menu_server/menu_entry_list.h"
#include "windows/menu_server/menu_state.h"

#include <algorithm>
#include <vector>

namespace {

using FlasherWindow = FlasherTest;

TEST_F(FlasherWindow, ThePageFlasherStandsInItsPaneWithItsRadii) {
    ASSERT_TRUE(ShowFlasherPage());
    tWndSonarFlasher* f = Flasher();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, 0);
    EXPECT_EQ(f->w, 320);
    EXPECT_EQ(f->h, 480);
    EXPECT_EQ(f->Geometry().radii, (tFlasherRadii{145, 108, 98}));
    for (i32 n = 0; n < 4; ++n) {
        EXPECT_LT(f->Geometry().labelRadius[n], 98);
        EXPECT_GT(f->Geometry().labelRadius[n], 60);
    }
    EXPECT_GT(f->Geometry().depthFont, 0);
    // The outlines at r0 + 5, r0 + 1 and r1 about (160, 240), and their mirrors.
    for (const auto& [px, py] : std::vector<std::pair<int, int>>{
             {160, 90}, {160, 94}, {160, 132}, {160, 390}, {160, 386}, {160, 348}, {10, 240}, {310, 240}}) {
        EXPECT_EQ(unit.LcdPixel(px, py), kInkGrey) << px << ", " << py;
    }
}

TEST_F(FlasherWindow, EachDialOfTheDualFlasherTakesTheLeftPanesWidth) {
    ASSERT_TRUE(OpenFlasher(kDualFlasherType));
    tWndSonarFlasher* f = Flasher();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Geometry().radii, (tFlasherRadii{104, 78, 68}));
    ASSERT_EQ(f->PaneCount(), 2u);
    EXPECT_EQ(f->Pane(0).CentreX(), 119);
    EXPECT_EQ(f->Pane(1).CentreX(), 360);
    EXPECT_EQ(f->Pane(0).channel, 1u);
    EXPECT_EQ(f->Pane(1).channel, 0u);
    // The left dial's outer outline tops at 240 - 109.
    EXPECT_EQ(unit.LcdPixel(119, 131), kInkGrey);
    EXPECT_EQ(unit.LcdPixel(360, 131), kInkGrey);
}

TEST_F(FlasherWindow, ArrowsStepTheVariantsSensitivity) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    // The scene's columns stopped, the automatic sensitivity holds still; a step moves
    // the user's offset of (variant 1, frequency index 0).
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); }));
    ASSERT_TRUE(unit.RunFor(300));
    auto offset = [&] {
        i16 v = 0;
        unit.RunOnTask([&] {
            tSonarServer& s = SonarServer();
            tMutexGuard hold(s.Mutex());
            v = i16(s.limits.offset[kFlasherVariant]);
        });
        return i32(v);
    };
    // The first step also brings an offset that reaches past 100 back within it.
    ASSERT_TRUE(unit.Click("DOWN"));
    const i32 start = offset();
    ASSERT_TRUE(unit.Click("LEFT"));
    EXPECT_EQ(offset(), start - 1);
    ASSERT_TRUE(unit.Click("UP"));
    EXPECT_EQ(offset(), start);
    ASSERT_TRUE(unit.Click("RIGHT"));
    EXPECT_EQ(offset(), start + 1);
    ASSERT_TRUE(unit.Click("DOWN"));
    EXPECT_EQ(offset(), start);
    // A held arrow repeats (every 200 ms: the window's one repeat period is its last).
    unit.Press("UP");
    ASSERT_TRUE(unit.RunFor(700));
    unit.Release("UP");
    ASSERT_TRUE(unit.Idle());
    EXPECT_GE(offset(), start + 3);
    EXPECT_LE(offset(), start + 4);
}

TEST_F(FlasherWindow, ContextMenuHoldsTheFlashersRowsThenTheStandardOnes) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    ASSERT_TRUE(unit.Click("MENU"));
    tMenuEntry entries[32];
    u32 n = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { n = MenuState().SnapshotEntries(entries, 32); }));
    std::vector<std::pair<u32, i16>> rows;
    for (u32 i = 0; i < n; ++i) rows.push_back({entries[i].identity.type, entries[i].key});
    const std::vector<std::pair<u32, i16>> expected = {
        {1001, 203}, {1002, 206}, {5007, 209}, {1006, 211}, {1005, 215}, {1003, 216},
        {5036, 360}, {0xFFFF, 370}, {5038, 380},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].second, expected[i].second) << i;
        if (expected[i].first != 0xFFFF) {
            EXPECT_EQ(rows[i].first, expected[i].first) << i;
        }
    }
}

TEST_F(FlasherWindow, StoppingTheSonarRetitlesTheFlasherAndDropsTheRing) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    ASSERT_TRUE(unit.RunFor(500));
    tWndSonarFlasher* f = Flasher();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Running());
    EXPECT_NE(RingPixel(), kBackGrey) << "the ring shows the scene's echoes";
    SetRange(false, 0.0f, 60.0f);
    EXPECT_FALSE(f->Running());
    EXPECT_FALSE(f->Simulating());
    EXPECT_EQ(Text(f->title), "Flasher - Stopped");
    EXPECT_EQ(RingPixel(), kBackGrey);
}

TEST_F(FlasherWindow, TheKeelOffsetMovesTheRangeAndNamesItselfInTheTitle) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    struct {
        f32 offset;
        const char* title;
    } const cases[] = {{1.5f, "Flasher (K+1.5)"}, {-1.5f, "Flasher (K-1.5)"}, {0.0f, "Flasher"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        ASSERT_TRUE(unit.RunOnTask([&] {
            tSonarInstallation installation;
            tPackageEventGenerator::GetSonarInstallation(&installation);
            installation.keelOffset = c.offset;
            tPackageEventGenerator::SetSonarInstallation(installation);
        }));
        SetRange(true, 0.0f, 60.0f);
        tWndSonarFlasher* f = Flasher();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Range(), (tFlasherRange{c.offset, 60.0f + c.offset, 60.0f}));
        EXPECT_EQ(Text(f->RangeSuffix()), std::string(c.title).substr(7));
        // The sonar runs its scene with record 8's simulate flag clear.
        EXPECT_EQ(Text(f->title), c.title);
    }
}

TEST_F(FlasherWindow, RangesTheDialCannotShowDrawNeitherRingNorIndicator) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct {
        f32 top, bottom;
    } const cases[] = {{20.0f, 20.0f}, {60.0f, 0.0f}, {0.0f, nan}, {0.0f, 3.0e38f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << " .. " << c.bottom);
        SetRange(true, c.top, c.bottom);
        ASSERT_TRUE(unit.RunFor(300));
        tWndSonarFlasher* f = Flasher();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(FlasherRangeUsable(f->Range()));
        EXPECT_EQ(RingPixel(), kBackGrey);
        // No indicator dot at the top (where a step of a NaN depth would fall).
        EXPECT_EQ(unit.LcdPixel(240, 240 - 168), kInkGrey) << "the inner outline";
        EXPECT_EQ(unit.LcdPixel(244, 240 - 168 - 3), kBackGrey);
    }
}

} // namespace
