// Layout helpers: the metrics set by the first window, LayoutHeight, the button row,
// version texts, BuildFrame from a layout table, centring.
#include "controls/buttons/check_box.h"
#include "controls/buttons/radio_button.h"
#include "controls/frame/frame.h"
#include "controls/labels/label.h"
#include "controls/slider/slider.h"
#include "tests/windows/window_fixture.h"
#include "windows/window/window_layout.h"

#include <string>

namespace window_layout_test {

namespace {

// Lets a tString be compared with plain literals. The buffer starts zeroed, so a conversion that
// wrote nothing would give an empty string.
std::string Utf8(const tString& s) {
    char out[256] = {};
    s.ToUtf8(out, i32(sizeof out));
    return out;
}

} // namespace

// The first check has to come before Open, since opening any window sets the metrics. The heights
// and positions expected in the next two tests are built from these numbers.
TEST_F(WindowTest, LayoutMetricsAreSetByTheFirstWindow) {
    EXPECT_FALSE(LayoutMetricsSet());
    Open({0, 1}, 0, 0, 10, 10);
    EXPECT_TRUE(LayoutMetricsSet());
    const tLayoutMetrics& m = LayoutMetrics();
    EXPECT_EQ(m.margin, 5);
    EXPECT_EQ(m.spacing, 5);
    EXPECT_EQ(m.titleRowHeight, 25);
    EXPECT_EQ(m.wideRowHeight, 32);
    EXPECT_EQ(m.buttonRowHeight, 44);
    EXPECT_EQ(m.columnWidth, 100);
    EXPECT_EQ(m.controlRowHeight, 24);
    EXPECT_EQ(m.dialogFont, 7);
}

// The first case adds up as 40 for the bare window, 44 + 5 for the button row, 32 + 5 for the wide
// row, 5 x (24 + 5) for the control rows, 5 between the two kinds and 5 for the second group: 281.
TEST_F(WindowTest, LayoutHeightFromRowsAndGroups) {
    const struct {
        u8 buttonRow;
        u32 wide, control, groups;
        // The result has 16 bits while the row counts have 32, so a huge count must stop at 65535
        // and not wrap round to a small height.
        u16 height;
    } cases[] = {
        {1, 1, 5, 2, 281},            // the installation window
        {0, 0, 0, 0, 40},             // title row, margin, two margins
        {1, 0, 0, 0, 89},             // + button row and spacing
        {0, 1, 0, 0, 77},             // + one wide row
        {0, 0, 1, 0, 69},             // + one control row
        {0, 1, 1, 0, 111},            // both kinds: one spacing between them
        {0, 0, 0, 1, 40},             // one group adds nothing
        {0, 0, 0, 3, 55},             // 5 x (3 - 2) + 5 x (3 - 1)
        {0, 0, 0xFFFFFFFF, 0, 65535}, // cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttonRow) + " " + std::to_string(c.wide) + " " + std::to_string(c.control) +
                     " " + std::to_string(c.groups));
        EXPECT_EQ(LayoutHeight(c.buttonRow, c.wide, c.control, c.groups), c.height);
    }
}

// Indices 0 and 1 are the halves of a two-button row, 2 to 4 the thirds of a three-button row, all
// within margins of 5. In a window 300 wide a half covers 143 pixels and a third 94, both edges
// included.
TEST_F(WindowTest, ButtonRowRectsAndVersionText) {
    const struct {
        i32 index, left, right;
    } cases[] = {{0, 5, 147}, {1, 152, 294}, {2, 5, 98}, {3, 103, 196}, {4, 201, 294}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        tRect r;
        ASSERT_TRUE(GetButtonRowRect(c.index, r, 300, 200));
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
        // The row ends at 200 - 5 = 195 and is 44 high with both edges counted, so it starts at
        // 152.
        EXPECT_EQ(r.top, 152);
        EXPECT_EQ(r.bottom, 195);
    }
    // A fresh rectangle, apart from the one filled in the loop, so the last check can tell that
    // refused calls leave it invalid.
    tRect r;
    EXPECT_FALSE(GetButtonRowRect(5, r, 300, 200));
    EXPECT_FALSE(GetButtonRowRect(-1, r, 300, 200));
    // A width of 10 is used up by the two margins of 5, which leaves nothing for a button.
    EXPECT_FALSE(GetButtonRowRect(0, r, 10, 200));
    EXPECT_FALSE(r.IsValid());

    EXPECT_EQ(Utf8(FormatVersionText(1, 20, 345)), "1.20.345");
    // The largest 32-bit number, which would come out as -1 if the last part were formatted as
    // signed.
    EXPECT_EQ(Utf8(FormatVersionText(0, 0, 4294967295u)), "0.0.4294967295");
}

namespace {

// Text tables are indexed by language, and entry 0 is the English text that is used when a
// language has none.
const char* const kTitleTexts[] = {"Settings", "Einstellungen"};
const char* const kFrameTexts[] = {"Sound"};
// The gap at index 1 tests a language that is inside the table but has no text, which is a
// different path from a language past the table's end.
const char* const kCheckTexts[] = {"Beep", nullptr, "Bip"};
const char* const kRadioA[] = {"Low"};
const char* const kRadioB[] = {"High"};
const char* const kSliderTexts[] = {"Volume"};

constexpr u16 N = kNoNeighbour;
// Each row gives type, position, size, group, the neighbours up, down, left and right, the texts,
// and a last value that puts the check box's box on the left. Neighbours are row indices, so
// inserting a row means renumbering them.
const tLayoutRow kRows[] = {
    {kLayoutFrame, 5, 30, 150, 110, -1, N, N, N, N, {kFrameTexts, 1}, 0},
    {kLayoutCheckBox, 10, 45, 120, 22, -1, N, 2, N, N, {kCheckTexts, 3}, 1},
    {kLayoutRadio, 10, 70, 60, 22, 7, 1, 4, N, 3, {kRadioA, 1}, 0},
    {kLayoutRadio, 80, 70, 60, 22, 7, 1, 4, 2, N, {kRadioB, 1}, 0},
    {kLayoutSlider, 10, 100, 140, 20, -1, 2, N, N, N, {kSliderTexts, 1}, 0},
};
// The last two values turn navigation on and leave the choice of the first focused control to
// BuildFrame (-1).
const tLayoutTable kTable{{kTitleTexts, 2}, kRows, 5, 1, -1};

} // namespace

TEST_F(WindowTest, BuildFrameMakesControlsNavigationAndTitleFromATable) {
    tTestWindow& w = Open({0, 20}, 20, 10, 160, 145);
    // Must be set before BuildFrame, which picks the texts while it builds.
    w.language = 1;
    ASSERT_EQ(w.BuildFrame(kTable), 0);
    EXPECT_EQ(Utf8(w.title), "Einstellungen");
    ASSERT_EQ(w.ControlCount(), 5);
    const u32 types[] = {kControlFrame, kControlCheckBox, kControlRadioButton, kControlRadioButton, kControlSlider};
    for (i32 i = 0; i < 5; ++i) EXPECT_EQ(w.Control(i)->GetTypeId(), types[i]) << i;
    // Rows stand relative to the window.
    EXPECT_EQ(w.Control(1)->left, 30);
    EXPECT_EQ(w.Control(1)->top, 55);
    // Language 1 has no check-box text of its own: English.
    EXPECT_EQ(Utf8(w.Control(1)->text), "Beep");
    EXPECT_EQ(static_cast<tCheckBox*>(w.Control(1))->boxOnLeft, 1);
    EXPECT_EQ(AsSelectable(w.Control(2))->group, 7);
    EXPECT_EQ(Utf8(static_cast<tSlider*>(w.Control(4))->caption), "Volume");
    // The frame does not take the focus: the check box does.
    EXPECT_EQ(w.FocusedIndex(), 1);
    EXPECT_EQ(w.Neighbour(2, kFocusRight), 3);
    EXPECT_EQ(w.Neighbour(3, kFocusDown), 4);

    // Walks the table's neighbours from the check box: Down to 2, Right to 3, Down to the slider,
    // 4.
    w.Click(kWindowKeyDown);
    w.Click(kWindowKeyRight);
    EXPECT_EQ(w.FocusedIndex(), 3);
    w.Click(kWindowKeyDown);
    EXPECT_EQ(w.FocusedIndex(), 4);

    // Language 2 has its own text; a language past the table is English.
    w.language = 2;
    // Building again on the same window must give the same indices with new texts. The title has
    // two languages only, so it falls back while the check box does not.
    ASSERT_EQ(w.BuildFrame(kTable), 0);
    EXPECT_EQ(Utf8(w.Control(1)->text), "Bip");
    EXPECT_EQ(Utf8(w.title), "Settings");
    w.language = 29;
    ASSERT_EQ(w.BuildFrame(kTable), 0);
    EXPECT_EQ(Utf8(w.Control(1)->text), "Beep");
}

TEST_F(WindowTest, BuildFrameRefusesUnknownRowsAndKeepsNoControls) {
    tTestWindow& w = Open({0, 20}, 0, 0, 160, 145);
    // The first row is good and the second has an unknown type, so the refusal comes after a
    // control could already have been made; none may remain.
    const tLayoutRow bad[] = {kRows[1], {99, 0, 0, 10, 10, -1, N, N, N, N, {}, 0}};
    EXPECT_EQ(w.BuildFrame({{}, bad, 2, 1, -1}), 2);
    EXPECT_EQ(w.ControlCount(), 0);
    EXPECT_EQ(w.FocusedIndex(), -1);
    // A row count without rows is refused with the same answer.
    EXPECT_EQ(w.BuildFrame({{}, nullptr, 3, 1, -1}), 2);

    // Without navigation the arrows and Enter flutter.
    ASSERT_EQ(w.BuildFrame({{}, kRows, 5, 0, 2}), 0);
    EXPECT_EQ(w.FocusedIndex(), 2);
    EXPECT_FALSE(w.HasNavigation());
    w.Click(kWindowKeyDown);
    w.Click(kWindowKeyEnter);
    EXPECT_EQ(requests.Take(), (std::vector<std::string>{"flutter", "flutter"}));
}

TEST_F(WindowTest, CentringMovesTheControlsWithTheWindow) {
    tTestWindow& w = Open({0, 20}, 0, 0, 160, 100);
    ASSERT_EQ(w.BuildFrame(kTable), 0);
    w.CenterVertically();
    EXPECT_EQ(w.x, 0);
    // On the 240 x 160 surface the window goes to (160 - 100) / 2 = 30; the check box moves by the
    // same 30, from 45 to 75.
    EXPECT_EQ(w.y, 30);
    EXPECT_EQ(w.Control(1)->top, 75);
    w.CenterHorizontally();
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.Control(1)->left, 50);
    // Right edges are inclusive: 50 + 120 - 1 = 169.
    EXPECT_EQ(w.Control(1)->right, 169);
    // Larger than the surface: at the edge.
    tTestWindow& big = Open({0, 21}, 7, 7, 400, 300);
    big.CenterVertically();
    big.CenterHorizontally();
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);
}

} // namespace window_layout_test
