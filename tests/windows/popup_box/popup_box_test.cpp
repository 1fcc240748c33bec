// The pop-up box: which buttons it shows, its keys and the result at its owner (under the
// owner lock), the hidden key sequences, and how a question and an error box look.
#include "graphics/colors/color_ids.h"
#include "graphics/images/image_groups.h"
#include "lib/text/text_table.h"
#include "tests/support/golden.h"
#include "tests/windows/test_window_factory.h"
#include "tests/windows/window_fixture.h"
#include "windows/popup_box/popup_box.h"

#include <string>
#include <vector>

namespace {

// An owner that records the results it hears and whether its lock was held then.
class tOwnerWindow : public tTestWindow {
public:
    using tTestWindow::tTestWindow;
    void OnPopupResult(u32 button) override {
        results.push_back(button);
        lockHeld.push_back(OwnerLock() && OwnerLock()->lockCount > 0);
    }
    std::vector<u32> results;
    std::vector<bool> lockHeld;
};

std::string Labels(const tPopupButtons& b) {
    std::string out;
    for (u32 i = 0; i < b.count; ++i) {
        char utf8[32];
        b.labels[i].ToUtf8(utf8, sizeof utf8);
        out += (i ? " " : "") + std::to_string(b.ids[i]) + ":" + utf8;
    }
    return out;
}

} // namespace

TEST(PopupButtonsTest, LabelsChooseTheButtonsForEachIcon) {
    struct tCase {
        u32 image;
        const char* labels[4];
        const char* shown;
    };
    const tCase cases[] = {
        // An error box has its first button only, "OK" when unlabelled.
        {kPopupErrorIcon, {"", "", "", ""}, "1:OK"},
        {kPopupErrorIcon, {"Change", "Cancel", "", ""}, "1:Change"},
        // A question box unlabelled asks Yes or No.
        {kPopupQuestionIcon, {"", "", "", ""}, "1:Yes 2:No"},
        {kPopupQuestionIcon, {"Yes", "No", "", ""}, "1:Yes 2:No"},
        {kPopupQuestionIcon, {"Calibrate", "Reset", "", ""}, "1:Calibrate 2:Reset"},
        // Empty labels are left out, ids kept; an empty first label is "OK".
        {kPopupQuestionIcon, {"", "No", "", ""}, "1:OK 2:No"},
        {0, {"A", "", "C", "D"}, "1:A 3:C 4:D"},
        {0, {"", "", "", "D"}, "1:OK 4:D"},
        {0, {"", "", "", ""}, "1:OK"},
    };
    for (const tCase& c : cases) {
        const tString labels[kPopupMaxButtons] = {tString(c.labels[0]), tString(c.labels[1]), tString(c.labels[2]),
                                                  tString(c.labels[3])};
        EXPECT_EQ(Labels(ChoosePopupButtons(c.image, labels, 0)), c.shown) << c.image << " " << c.labels[0];
    }
}

class PopupBoxTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        FullScreenWindowTest::SetUp();
        owner = new tOwnerWindow({0, 1001}, 0, 480u | 480u << 16, 0, 0, ownerLock, screen, factory.get(), 0);
        ownerRef.Assign(owner);
        tWndPopupBox::ResetKeySequences();
    }
    void TearDown() override {
        boxRef.Reset();
        ownerRef.Reset();
        FullScreenWindowTest::TearDown();
    }

    // Opens a box owned by `owner` and activates it as the GroupManager does.
    tWndPopupBox& OpenBox(u32 image, const char* l1, const char* l2, u32 focused = 1, const char* help1 = "",
                          const char* help2 = "") {
        auto* box = new tWndPopupBox(*owner, tString(image == kPopupErrorIcon ? "Error" : "Question"),
                                     tString(image == kPopupErrorIcon ? "The value is too large."
                                                                      : "Restore the default settings?"),
                                     image, 0, 0, focused, tString(l1), tString(l2), tString(), tString(), 0, 0,
                                     tString(help1), tString(help2), tString(), tString());
        boxRef.Assign(box);
        box->HandleEvent(kEventActivate, 0, 0);
        return *box;
    }
    void Click(tWindow& w, u32 key) {
        w.HandleEvent(KeyPressEvent(key), 0, 0);
        w.HandleEvent(KeyReleaseEvent(key), 0, 0);
    }

    tOwnerWindow* owner = nullptr;
    tWindowRef ownerRef;
    tWindowRef boxRef;
};

TEST_F(PopupBoxTest, EnterGivesTheFocusedButtonToTheOwnerUnderItsLockThenCloses) {
    tWndPopupBox& box = OpenBox(kPopupQuestionIcon, "Yes", "No", 2);
    EXPECT_EQ(requests.Take(), (std::vector<std::string>{"add 1/2 full 0"}));
    EXPECT_EQ(box.Parent(), owner);
    EXPECT_EQ(box.FocusedButtonId(), 2u);
    // Centred on the screen.
    EXPECT_EQ(box.x, (480 - box.w) / 2);
    EXPECT_EQ(box.y, (480 - box.h) / 2);

    Click(box, kWindowKeyLeft);
    EXPECT_EQ(box.FocusedButtonId(), 1u);
    Click(box, kWindowKeyLeft);  // no button further left
    EXPECT_EQ(box.FocusedButtonId(), 1u);
    Click(box, kWindowKeyRight);
    EXPECT_EQ(box.FocusedButtonId(), 2u);
    requests.Take();
    Click(box, kWindowKeyEnter);
    EXPECT_EQ(owner->results, (std::vector<u32>{2}));
    EXPECT_EQ(owner->lockHeld, (std::vector<bool>{true}));
    EXPECT_EQ(requests.Count("close 1/2"), 1);
    // A second Enter before the box is gone answers nothing more.
    Click(box, kWindowKeyEnter);
    EXPECT_EQ(owner->results.size(), 1u);
}

TEST_F(PopupBoxTest, ExitAnswersZeroAndOtherKeysStayInTheBox) {
    tWndPopupBox& box = OpenBox(kPopupErrorIcon, "", "");
    ASSERT_EQ(box.Buttons().count, 1u);
    requests.Take();
    Click(box, kWindowKeyMenu);
    Click(box, kWindowKeyPages);
    EXPECT_EQ(requests.Take(), (std::vector<std::string>{"flutter", "flutter"}));
    EXPECT_TRUE(owner->results.empty());
    Click(box, kWindowKeyExit);
    EXPECT_EQ(owner->results, (std::vector<u32>{0}));
    EXPECT_EQ(owner->lockHeld, (std::vector<bool>{true}));
    EXPECT_EQ(requests.Count("close 1/2"), 1);
}

TEST_F(PopupBoxTest, AFocusedIdNotShownFocusesTheFirstButton) {
    tWndPopupBox& box = OpenBox(kPopupQuestionIcon, "Yes", "No", 4);
    EXPECT_EQ(box.FocusedButtonId(), 1u);
}

TEST_F(PopupBoxTest, TheIconsAreInGroupZero) {
    for (u32 id : {kPopupErrorIcon, kPopupQuestionIcon}) {
        i16 width = 0, height = 0;
        EXPECT_EQ(GetImageSize(0, i32(id), &width, &height), 0u) << id;
        EXPECT_EQ(width, kPopupIconSize);
        EXPECT_EQ(height, kPopupIconSize);
    }
}

TEST_F(PopupBoxTest, QuestionBoxLooksRight) {
    tWndPopupBox& box = OpenBox(kPopupQuestionIcon, "Yes", "No", 2, "Restore every setting now.",
                                "Keep the settings as they are.");
    box.AfterDraw();
    EXPECT_TRUE(MatchesGolden(*canvas, "popup_question"));
    const tLayoutMetrics& m = LayoutMetrics();
    // Outside the box nothing; its outline in ink; the title bar; the icon's ring (ink)
    // and its white middle at the icon's place (2 margins in, below the title row).
    EXPECT_EQ(Pixel(box.x - 1, box.y + 40), 0);
    EXPECT_EQ(Pixel(box.x, box.y + 40), Grey(kColorInk));
    EXPECT_EQ(Pixel(box.x + box.w - 20, box.y + 12), Grey(kColorTitleFace));
    const i32 iconX = box.x + 2 * m.margin, iconY = box.y + m.titleRowHeight + 2 * m.margin;
    EXPECT_EQ(Pixel(iconX, iconY + 15), Grey(kColorText));
    EXPECT_EQ(Pixel(iconX + 5, iconY + 15), Grey(kColorPaper));
    // The focus frame two pixels left of the focused "No" button.
    const tControl* no = box.Control(1);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(Pixel(no->left - 2, (no->top + no->bottom) / 2), Grey(kColorFocus));
    const tControl* yes = box.Control(0);
    EXPECT_EQ(Pixel(yes->left - 2, (yes->top + yes->bottom) / 2), Grey(kColorWindowBack));
}

TEST_F(PopupBoxTest, ErrorBoxLooksRight) {
    tWndPopupBox& box = OpenBox(kPopupErrorIcon, "", "");
    box.AfterDraw();
    EXPECT_TRUE(MatchesGolden(*canvas, "popup_error"));
    const tLayoutMetrics& m = LayoutMetrics();
    const i32 iconX = box.x + 2 * m.margin, iconY = box.y + m.titleRowHeight + 2 * m.margin;
    // The dark disc and its white cross at the centre.
    EXPECT_EQ(Pixel(iconX + 4, iconY + 15), Grey(kColorText));
    EXPECT_EQ(Pixel(iconX + 15, iconY + 15), Grey(kColorPaper));
    // One button, centred.
    ASSERT_EQ(box.ControlCount(), 1);
    const tControl* ok = box.Control(0);
    EXPECT_NEAR((ok->left + ok->right) / 2, box.x + box.w / 2, 1);
}

// The hidden sequences (the keys live in key_sequence.cpp; kept out of the README).
class KeySequenceTest : public PopupBoxTest {};

TEST_F(KeySequenceTest, DebugSequenceOpensOnlyOverTheSonarChartAndWrongKeysRestart) {
    const u32 debug[] = {kWindowKeyZoomIn, kWindowKeyZoomOut, kWindowKeyZoomIn,
                         kWindowKeyZoomOut, kWindowKeyWaypoint, kWindowKeyWaypoint};
    requests.Take();
    // A wrong key in the middle: nothing.
    for (u32 k : {debug[0], debug[1], debug[2], u32(kWindowKeyUp), debug[3], debug[4], debug[5]})
        EXPECT_FALSE(tWndPopupBox::MatchKeySequence(*owner, k));
    // In full over (0, 1001): the debug window opens.
    bool opened = false;
    for (u32 k : debug) opened = tWndPopupBox::MatchKeySequence(*owner, k);
    EXPECT_TRUE(opened);
    EXPECT_EQ(requests.Take(), (std::vector<std::string>{"open 1/1004"}));

    // Over another pane it does not open.
    tWindowRef other(new tOwnerWindow({0, 1000}, 0, 480u | 480u << 16, 0, 0, ownerLock, screen, factory.get(), 0));
    for (u32 k : debug) EXPECT_FALSE(tWndPopupBox::MatchKeySequence(*other, k));
    EXPECT_TRUE(requests.Take().empty());
}

TEST_F(KeySequenceTest, PanesFeedTheMatcherTheirKeysAndTheSecondSequenceOpensSystemInformation) {
    const u32 info[] = {kWindowKeyWaypoint, kWindowKeyZoomIn, kWindowKeyWaypoint,
                        kWindowKeyZoomOut, kWindowKeyWaypoint, kWindowKeyZoomIn};
    owner->HandleEvent(kEventActivate, 0, 0);
    requests.Take();
    for (u32 k : info) Click(*owner, k);
    EXPECT_EQ(requests.Count("open 1/5"), 1);
    // A window of another group feeds nothing.
    requests.Take();
    tWndPopupBox& box = OpenBox(kPopupErrorIcon, "", "");
    for (u32 k : info) EXPECT_FALSE(tWndPopupBox::MatchKeySequence(box, k));
    EXPECT_EQ(requests.Count("open 1/5"), 0);
}
