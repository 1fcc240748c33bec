// The switch box: Left and Right through the key driver (wrapping at both ends, refused
// on an empty box), cancel and commit, SetIndex kept inside the choices, and the shown
// choice measured again whenever it changes.
#include "tests/controls/chooser_fixture.h"
#include "controls/switch_box/switch_box.h"
#include "tests/controls/key_driver.h"

#include <optional>
#include <vector>

namespace switch_box_test {

namespace {

// Runs a tSwitchBox through the key driver and checks its index, the answers to keys and the
// measured size of the shown choice. Make builds the box, fills it and gives it the focus in a new
// driver; the tests then press Enter themselves, since Left and Right are tested in edit mode.
// Other tests set the index directly, clear the choices in the middle of an edit, and check the
// arrow images the box depends on.
class SwitchBoxTest : public ChooserTest {
protected:
    // Returns a pointer into the optional, so the next call ends the life of the box an earlier
    // call returned. The driver is replaced as well, because Focus(0) must find this box first.
    // Texts repeat after four choices.
    tSwitchBox* Make(i32 choices) {
        box.reset();
        box.emplace(tPoint16{10, 10}, tSize16{120, 24}, *stream, 0);
        static const char* const kTexts[] = {"Off", "Low", "Medium", "High"};
        for (i32 i = 0; i < choices; ++i) EXPECT_TRUE(box->AddChoice(tString(kTexts[i % 4]), 1));
        driver = tKeyDriver();
        driver.Add(&*box);
        driver.Focus(0);
        return &*box;
    }
    // Declared before driver, so it is destroyed after the driver that was given its address.
    std::optional<tSwitchBox> box;
    tKeyDriver driver;
};

constexpr tKeyResult kTaken = tKeyResult::kTaken;
constexpr tKeyResult kRefused = tKeyResult::kRefused;

struct tPress {
    tKey key;
    tKeyResult result;
    i16 index;
};

TEST_F(SwitchBoxTest, LeftAndRightWrapAndAnEmptyBoxRefusesThem) {
    struct tCase {
        const char* name;
        i32 choices;
        i16 start;
        std::vector<tPress> presses;
    };
    // With three choices Left from 0 goes to 2 and Right from 2 to 0. A single choice wraps onto
    // itself: the key is taken though the index stays 0, while an empty box refuses it.
    const tCase cases[] = {
        {"an empty box refuses both and stays at 0", 0, 0,
         {{tKey::Left, kRefused, 0}, {tKey::Right, kRefused, 0}, {tKey::Left, kRefused, 0}}},
        {"one choice keeps index 0", 1, 0, {{tKey::Left, kTaken, 0}, {tKey::Right, kTaken, 0}}},
        {"left from the first shows the last", 3, 0, {{tKey::Left, kTaken, 2}, {tKey::Left, kTaken, 1}}},
        {"right from the last shows the first", 3, 2, {{tKey::Right, kTaken, 0}, {tKey::Right, kTaken, 1}}},
        {"up and down are the base's: refused on the press", 3, 1,
         {{tKey::Up, kRefused, 1}, {tKey::Down, kRefused, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tSwitchBox& s = *Make(c.choices);
        s.SetIndex(c.start);
        ASSERT_EQ(driver.Press(tKey::Enter), kTaken);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(driver.Press(c.presses[i].key), c.presses[i].result);
            EXPECT_EQ(s.GetIndex(), c.presses[i].index);
            // Key up halves take nothing and are not refused.
            EXPECT_EQ(s.OnLeftKey(0), 0);
            EXPECT_EQ(s.OnRightKey(0), 0);
        }
    }
}

TEST_F(SwitchBoxTest, SetIndexIsKeptInsideTheChoices) {
    struct tCase {
        i32 choices;
        i16 given;
        i16 kept;
    };
    // Above the last choice the index becomes count - 1, below zero it becomes 0, and with no
    // choices it is 0 whatever was given. 32767 and -32768 are the ends of i16.
    const tCase cases[] = {{0, 5, 0}, {0, -1, 0}, {3, 1, 1}, {3, 3, 2}, {3, 32767, 2}, {3, -1, 0}, {3, -32768, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choices << " choices, index " << c.given);
        tSwitchBox& s = *Make(c.choices);
        s.SetIndex(c.given);
        EXPECT_EQ(s.GetIndex(), c.kept);
    }
}

TEST_F(SwitchBoxTest, ExitShowsTheChoiceOfTheStartAndEnterKeepsTheNewOne) {
    tSwitchBox& s = *Make(3);
    s.SetIndex(1);
    driver.Press(tKey::Enter);
    // From 1 the two presses go to 2 and then wrap to 0, so Exit has to bring back a remembered
    // index; undoing a single step would give 2.
    driver.Press(tKey::Right);
    driver.Press(tKey::Right);
    ASSERT_EQ(s.GetIndex(), 0);
    EXPECT_EQ(driver.Press(tKey::Exit), kTaken);
    EXPECT_EQ(s.editMode, 0);
    EXPECT_EQ(s.GetIndex(), 1);

    driver.Press(tKey::Enter);
    driver.Press(tKey::Left);
    driver.Press(tKey::Enter);
    EXPECT_EQ(s.editMode, 0);
    EXPECT_EQ(s.GetIndex(), 0);

    // Choices cleared while editing: Exit finds the kept index outside and shows 0.
    s.SetIndex(2);
    driver.Press(tKey::Enter);
    s.Clear();
    driver.Press(tKey::Exit);
    EXPECT_EQ(s.GetIndex(), 0);
    EXPECT_EQ(s.GetCount(), 0);
}

TEST_F(SwitchBoxTest, TheShownChoiceIsMeasured) {
    tSwitchBox& s = *Make(0);
    // -1 marks that no choice is shown; a measured width is 0 or more.
    EXPECT_EQ(s.choiceWidth, -1);
    ASSERT_TRUE(s.AddChoice(tString("I"), 1));
    const i16 narrow = s.choiceWidth;
    EXPECT_GE(narrow, 0);
    EXPECT_GT(s.choiceHeight, 4);
    // A later add leaves the shown choice as it was.
    ASSERT_TRUE(s.AddChoice(tString("Wide choice"), 0));
    EXPECT_EQ(s.GetIndex(), 0);
    EXPECT_EQ(s.choiceWidth, narrow);
    driver.Press(tKey::Enter);
    // Moves to the choice added with 0, so an inactive choice can be reached by key too. The
    // greater width shows that it was measured on the move.
    driver.Press(tKey::Right);
    EXPECT_GT(s.choiceWidth, narrow + 20);
    EXPECT_EQ(s.ChoiceText(1), tString("Wide choice"));
    // An index past either end gives an empty text.
    EXPECT_TRUE(s.ChoiceText(2).IsEmpty());
    EXPECT_TRUE(s.ChoiceText(-1).IsEmpty());
    s.Clear();
    EXPECT_EQ(s.choiceWidth, -1);
}

TEST_F(SwitchBoxTest, ControlsImagesAreInGroupZero) {
    // The arrows the switch box draws (16 right, 17 left), 5 x 9.
    for (const i32 id : {16, 17}) {
        // Both start at 0, so the size checks cannot pass on values the call did not write.
        i16 w = 0, h = 0;
        const i32 group = 0;
        EXPECT_EQ(tInterfaceGraphics().GetImageSize(&group, &id, &w, &h), 0u) << id;
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 9);
    }
}

} // namespace

} // namespace switch_box_test
