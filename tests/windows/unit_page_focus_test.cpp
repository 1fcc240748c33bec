// System tests of a page on a whole unit: the empty screen the unit draws first, then a
// two-pane page with controls written to the layout store and opened by its group. The
// arrows move the focus between the controls of the focused pane, CycleFocusedWindow moves
// it between the panes; each step's LCD frame is a golden (tests/golden/windows/), and it
// differs from the step before only where the focus left and where it arrived.
#include "unit_windows_fixture.h"

#include "controls/base/control.h"
#include "graphics/colors/color_ids.h"
#include "graphics/server/graphics_server.h"
#include "windows/window/window_layout.h"

#include <algorithm>
#include <vector>

namespace unit_page_focus_test {

namespace {

constexpr u16 N = kNoNeighbour;
const char* const kTitleA[] = {"Sounds"};
const char* const kTitleB[] = {"Display"};
const char* const kBeep[] = {"Beep"};
const char* const kAlarm[] = {"Alarm"};
const char* const kOk[] = {"OK"};
const char* const kNight[] = {"Night"};
const char* const kGrid[] = {"Grid"};
const char* const kApply[] = {"Apply"};

// Three controls in a column per pane, the arrows stepping down and up through them;
// rows relative to the pane.
const tLayoutRow kRowsA[] = {
    {kLayoutCheckBox, 20, 50, 180, 26, -1, N, 1, N, N, {kBeep, 1}, 1},
    {kLayoutCheckBox, 20, 100, 180, 26, -1, 0, 2, N, N, {kAlarm, 1}, 1},
    {kLayoutButton, 20, 150, 100, 30, -1, 1, N, N, N, {kOk, 1}, 0},
};
const tLayoutRow kRowsB[] = {
    {kLayoutCheckBox, 20, 50, 180, 26, -1, N, 1, N, N, {kNight, 1}, 1},
    {kLayoutCheckBox, 20, 100, 180, 26, -1, 0, 2, N, N, {kGrid, 1}, 1},
    {kLayoutButton, 20, 150, 100, 30, -1, 1, N, N, N, {kApply, 1}, 0},
};
const tLayoutTable kPaneA{{kTitleA, 1}, kRowsA, 3, 1, 0};
const tLayoutTable kPaneB{{kTitleB, 1}, kRowsB, 3, 1, 0};

constexpr tWindowIdentity kIdA{0, 20}, kIdB{0, 21};
constexpr u16 kPaneTop = 0, kPaneWidth = 240, kPaneHeight = 400;

struct tBox {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A control's rectangle on the screen, a few pixels wider for its focus drawing.
tBox ControlBox(u16 paneX, const tLayoutRow& row) {
    return {paneX + row.x - 3, kPaneTop + row.y - 3, paneX + row.x + row.w + 2, kPaneTop + row.y + row.h + 2};
}
// The pane's focus frame: its two outer rings of pixels.
std::vector<tBox> FrameRing(u16 paneX) {
    const int l = paneX, t = kPaneTop, r = paneX + kPaneWidth - 1, b = kPaneTop + kPaneHeight - 1;
    return {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t, l + 1, b}, {r - 1, t, r, b}};
}

// Pixels of two frames that differ and lie outside every allowed box; and how many differ.
struct tDifference {
    int changed = 0;
    int outside = 0;
    int firstX = -1, firstY = -1;
};
tDifference Compare(const tGoldenPicture& a, const tGoldenPicture& b, const std::vector<tBox>& allowed) {
    tDifference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            if (a.rgb[i] == b.rgb[i] && a.rgb[i + 1] == b.rgb[i + 1] && a.rgb[i + 2] == b.rgb[i + 2]) continue;
            ++d.changed;
            if (std::any_of(allowed.begin(), allowed.end(), [&](const tBox& box) { return box.Holds(x, y); })) continue;
            if (d.outside++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    return d;
}

} // namespace

class UnitPageFocusTest : public UnitWindowsTest {
protected:
    void SetUp() override {
        UnitWindowsTest::SetUp();
        factory.withControls = {{kIdA, &kPaneA}, {kIdB, &kPaneB}};
    }

    // The focused control of the pane of the identity (-1 none, -2 no such pane).
    i32 FocusedControl(const tWindowIdentity& id) {
        const tWindow* w = factory.LastMade(id);
        return w ? w->FocusedIndex() : -2;
    }

    // The frame now, against its golden and against the frame before: the changed pixels
    // lie in the boxes allowed, and some changed.
    void Step(const char* golden, const std::vector<tBox>& allowed) {
        const tGoldenPicture now = unit.Lcd();
        EXPECT_TRUE(unit.LcdMatchesGolden(golden));
        const tDifference d = Compare(before_, now, allowed);
        EXPECT_GT(d.changed, 0) << golden;
        EXPECT_EQ(d.outside, 0) << golden << ": first changed pixel outside the focus moved at (" << d.firstX
                                << ", " << d.firstY << ")";
        before_ = now;
    }

    tGoldenPicture before_;
};

TEST_F(UnitPageFocusTest, TheEmptyScreenIsColourId6AllOver) {
    // The unit starts on its first default page: a page without panes in its place.
    StorePage(0, {});
    Send<tMsgGMOpenFirstGroup>();
    ASSERT_EQ(Core()->GroupWindowCount(), 0);
    // The graphics server is read on a task, as its lock requires.
    u8 grey = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { grey = GraphicsServer().GreyOfColorId(6); }));
    EXPECT_EQ(grey, 11);
    EXPECT_EQ(unit.LcdPixel(240, 240), 11);
    EXPECT_EQ(unit.LcdPixel(0, 0), 11);
    EXPECT_EQ(unit.LcdPixel(479, 479), 11);
    // Grey 11 as the started unit shows it, lit by its stored display options.
    EXPECT_TRUE(unit.LcdMatchesGolden("unit_empty_screen"));
}

TEST_F(UnitPageFocusTest, ArrowsMoveTheControlFocusAndCycleFocusedWindowThePaneFocus) {
    StorePage(1, {{kIdA, 0, kPaneTop, kPaneWidth, kPaneHeight}, {kIdB, kPaneWidth, kPaneTop, kPaneWidth, kPaneHeight}});
    Send<tMsgGMOpenGroup>(1u, 0u);
    ASSERT_EQ(Core()->GroupWindowCount(), 2);
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(GroupManager().GetFocusedWindowIndex(), 0);
    EXPECT_EQ(FocusedControl(kIdA), 0);
    EXPECT_EQ(FocusedControl(kIdB), 0);
    EXPECT_TRUE(unit.LcdMatchesGolden("page_pane_a_control_0"));
    before_ = unit.Lcd();

    // DOWN in pane A: its focus leaves Beep for Alarm.
    ASSERT_TRUE(unit.Click("DOWN"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(FocusedControl(kIdA), 1);
    Step("page_pane_a_control_1", {ControlBox(0, kRowsA[0]), ControlBox(0, kRowsA[1])});

    // The pane focus goes to B: only the two focus frames change.
    Send<tMsgGMCycleFocusedWindow>();
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(GroupManager().GetFocusedWindowIndex(), 1);
    std::vector<tBox> frames = FrameRing(0);
    for (const tBox& b : FrameRing(kPaneWidth)) frames.push_back(b);
    Step("page_pane_b_control_0", frames);

    // DOWN twice in pane B; pane A keeps its focus.
    ASSERT_TRUE(unit.Click("DOWN"));
    ASSERT_TRUE(unit.Click("DOWN"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(FocusedControl(kIdB), 2);
    EXPECT_EQ(FocusedControl(kIdA), 1);
    Step("page_pane_b_control_2", {ControlBox(kPaneWidth, kRowsB[0]), ControlBox(kPaneWidth, kRowsB[2])});

    // UP past the top stays on the first control.
    ASSERT_TRUE(unit.Click("UP"));
    ASSERT_TRUE(unit.Click("UP"));
    ASSERT_TRUE(unit.Click("UP"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(FocusedControl(kIdB), 0);
    EXPECT_TRUE(unit.LcdMatchesGolden("page_pane_b_control_0"));
}

} // namespace unit_page_focus_test
