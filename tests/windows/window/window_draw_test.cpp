// Drawing of a small dialog window: background, title bar, outline and controls, the focus
// drawn last; a focus move changes only the two controls' pixels; the stored error codes
// shown once; nothing drawn while hidden or locked. Goldens in tests/golden/windows/.
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "tests/support/golden.h"
#include "tests/windows/window_fixture.h"
#include "windows/window/window_layout.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace window_draw_test {

namespace {

const char* const kTitle[] = {"Dialog"};
const char* const kCheck[] = {"Beep"};
const char* const kOk[] = {"OK"};
const char* const kCancel[] = {"Cancel"};
constexpr u16 N = kNoNeighbour;
// Rows relative to the window at (10, 10).
const tLayoutRow kRows[] = {
    {kLayoutCheckBox, 10, 35, 120, 22, -1, N, 1, N, N, {kCheck, 1}, 1},
    {kLayoutButton, 10, 75, 70, 26, -1, 0, N, N, 2, {kOk, 1}, 0},
    {kLayoutButton, 95, 75, 70, 26, -1, 0, N, 1, N, {kCancel, 1}, 0},
};
const tLayoutTable kDialog{{kTitle, 1}, kRows, 3, 1, 1};

struct tPixels {
    i32 w = 0, h = 0;
    std::vector<u8> v;
};

} // namespace

class WindowDrawTest : public WindowTest {
protected:
    static constexpr i32 kX = 10, kY = 10, kW = 180, kH = 115;

    void SetUp() override {
        WindowTest::SetUp();
        canvas = nullptr;
        screen.Release();
        ASSERT_TRUE(MakeScreen(200, 135));
    }

    tTestWindow& Dialog() {
        tTestWindow& w = Open({0, 30}, kX, kY, kW, kH);
        EXPECT_EQ(w.BuildFrame(kDialog), 0);
        return w;
    }

    tPixels Snapshot() const {
        tPixels p{canvas->Width(), canvas->Height(), {}};
        for (i32 y = 0; y < p.h; ++y)
            for (i32 x = 0; x < p.w; ++x) p.v.push_back(canvas->GetPixel(x, y));
        return p;
    }

    // The whole screen back to grey 0.
    void Clear() {
        tGraphicStream s;
        s.AttachCanvas(screen);
        s.SetClipRect(tRect{0, 0, canvas->Width() - 1, canvas->Height() - 1});
        s.SetColor(5, 0);
        s.FillRect(0, 0, canvas->Width() - 1, canvas->Height() - 1);
    }
};

TEST_F(WindowDrawTest, DialogWithControlsAndFocusMovingBetweenTwoButtons) {
    tTestWindow& w = Dialog();
    w.AfterDraw();
    EXPECT_EQ(ControlLayoutValues().drawSwitch, 1);
    EXPECT_TRUE(MatchesGolden(*canvas, "dialog_focus_ok"));

    // Outside the window nothing is drawn; the outline in ink; the face; the title bar.
    EXPECT_EQ(Pixel(kX - 1, kY + 50), 0);
    EXPECT_EQ(Pixel(kX + kW, kY + 50), 0);
    EXPECT_EQ(Pixel(kX + 50, kY + kH), 0);
    EXPECT_EQ(Pixel(kX, kY + 60), Grey(kColorInk));
    EXPECT_EQ(Pixel(kX + kW - 1, kY + 60), Grey(kColorInk));
    EXPECT_EQ(Pixel(kX + 150, kY + 60), Grey(kColorWindowBack));
    EXPECT_EQ(Pixel(kX + 150, kY + 12), Grey(kColorTitleFace));
    // The focus frame two pixels outside the OK button (20, 85)-(89, 110).
    EXPECT_EQ(Pixel(20 - 2, 95), Grey(kColorFocus));
    EXPECT_EQ(Pixel(105 - 2, 95), Grey(kColorWindowBack));
    const tPixels before = Snapshot();

    w.Click(kWindowKeyRight);
    ASSERT_EQ(w.FocusedIndex(), 2);
    Clear();
    w.AfterDraw();
    EXPECT_TRUE(MatchesGolden(*canvas, "dialog_focus_cancel"));
    EXPECT_EQ(Pixel(20 - 2, 95), Grey(kColorWindowBack));
    EXPECT_EQ(Pixel(105 - 2, 95), Grey(kColorFocus));

    // Only the two buttons (with their focus frames) changed.
    const tPixels after = Snapshot();
    i32 changed = 0;
    for (i32 y = 0; y < after.h; ++y) {
        for (i32 x = 0; x < after.w; ++x) {
            if (before.v[size_t(y * after.w + x)] == after.v[size_t(y * after.w + x)]) continue;
            ++changed;
            const bool inOk = x >= 18 && x <= 91 && y >= 83 && y <= 112;
            const bool inCancel = x >= 103 && x <= 176 && y >= 83 && y <= 112;
            EXPECT_TRUE(inOk || inCancel) << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(WindowDrawTest, StoredErrorCodesAreShownOnceAndTheFirstFourCleared) {
    screen.Release();
    ASSERT_TRUE(MakeScreen(320, 170));
    tTestWindow& w = Open({0, 31}, 10, 10, 300, 150);
    ASSERT_EQ(w.BuildFrame(kDialog), 0);
    w.AfterDraw();
    const tPixels plain = Snapshot();

    u32* codes = StoredErrorCodes();
    for (u32 i = 0; i < kStoredErrorCodeCount; ++i) codes[i] = 101 + i;
    Clear();
    w.AfterDraw();
    EXPECT_TRUE(MatchesGolden(*canvas, "dialog_error_codes"));
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(codes[i], 0u) << i;
    EXPECT_EQ(codes[4], 105u);

    // The message box is centred in the window: its outline as far from either side, and
    // from the top as from the bottom, on the centre row and column.
    const i32 cx = 10 + 150, cy = 10 + 75;
    i32 boxLeft = -1, boxRight = -1, boxTop = -1, boxBottom = -1;
    for (i32 x = 11; x < 309 && boxLeft < 0; ++x)
        if (Pixel(x, cy) == Grey(kColorToolTipInk) && Pixel(x + 1, cy) == Grey(kColorToolTipFace)) boxLeft = x;
    for (i32 x = 308; x > 10 && boxRight < 0; --x)
        if (Pixel(x, cy) == Grey(kColorToolTipInk) && Pixel(x - 1, cy) == Grey(kColorToolTipFace)) boxRight = x;
    for (i32 y = 11; y < 159 && boxTop < 0; ++y)
        if (Pixel(cx, y) == Grey(kColorToolTipInk) && Pixel(cx, y + 1) == Grey(kColorToolTipFace)) boxTop = y;
    for (i32 y = 158; y > 10 && boxBottom < 0; --y)
        if (Pixel(cx, y) == Grey(kColorToolTipInk) && Pixel(cx, y - 1) == Grey(kColorToolTipFace)) boxBottom = y;
    ASSERT_GT(boxLeft, 10);
    ASSERT_GT(boxTop, 10);
    EXPECT_LE(std::abs((boxLeft - 10) - (309 - boxRight)), 1);
    EXPECT_LE(std::abs((boxTop - 10) - (159 - boxBottom)), 1);

    // Never again, though the fifth code stays.
    Clear();
    w.AfterDraw();
    EXPECT_EQ(Snapshot().v, plain.v);
}

TEST_F(WindowDrawTest, HiddenOrLockedWindowsDrawNothing) {
    tTestWindow& w = Dialog();
    w.HandleEvent(kEventHide, 0, 0);
    w.SetDrawLock(1);
    w.HandleEvent(kEventShow, 0, 0);
    EXPECT_EQ(Snapshot().v, std::vector<u8>(size_t(200 * 135), 0));
    w.SetDrawLock(0);
    w.HandleEvent(kEventRedrawWhole, 0, 0);
    EXPECT_EQ(Pixel(kX + 150, kY + 60), Grey(kColorWindowBack));
}

} // namespace window_draw_test
