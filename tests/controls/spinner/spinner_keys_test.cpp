// Keys of the spinner through the key driver: steps stopping at the limits, refusal or
// wrap from a limit, the range across 0/360 in angle mode, steps below 1, the held key's
// acceleration, Left and Right, cancel and commit; and the number edit following the
// value, and giving an edited value back.
#include "tests/controls/chooser_fixture.h"
#include "controls/spinner/spinner.h"
#include "tests/controls/key_driver.h"

#include <climits>
#include <vector>

namespace spinner_keys_test {

namespace {

// Sends keys to a real tSpinner and checks how they are answered and what value they leave. Table
// rows set range, angle mode, step and value on a new spinner, enter edit mode through the driver,
// then send presses that build on one another. Other tests follow a held key to its release, leave
// edit mode both ways, and set values and ranges directly. The last works from the inner number
// edit, whose linkedControl points back at the spinner, so a number finished there becomes the
// spinner's value.
class SpinnerKeys : public ChooserTest {
protected:
    // A spinner focused in the driver and put into edit mode by Enter.
    void Enter(tSpinner& s) {
        // Focus(0) picks the control by its place, so s has to be the first one added; a test that
        // calls this for several spinners gives driver a new tKeyDriver before each. A failed
        // ASSERT here returns from this helper only, and the calling test runs on.
        driver.Add(&s);
        driver.Focus(0);
        ASSERT_EQ(driver.Press(tKey::Enter), tKeyResult::kTaken);
        ASSERT_EQ(s.editMode, 1);
    }
    tKeyDriver driver;
};

constexpr tKeyResult kTaken = tKeyResult::kTaken;
constexpr tKeyResult kRefused = tKeyResult::kRefused;

// One press and what it must give. The presses of a row share one spinner, so value is also where
// the next press starts.
struct tPress {
    tKey key;
    tKeyResult result;
    i32 value;
};

// One row of the table, passed to the setters unchanged: minimum may be larger than maximum, and a
// step of 0 or below must act as a step of 1.
struct tSpinnerCase {
    const char* name;
    i32 minimum;
    i32 maximum;
    u8 wrap;
    u8 angle;
    i32 step;
    i32 start;
    std::vector<tPress> presses;
};

// The row from INT_MIN to INT_MAX needs limits checked without overflow. Down from INT_MAX by
// INT_MAX gives 0, then -INT_MAX, which is one above INT_MIN, so the next press moves by 1 and the
// one after is refused.
TEST_F(SpinnerKeys, PressesStopAtTheLimitsThenRefuseOrWrap) {
    // In angle mode, 350 to 10 is one run: 350 up to 360, then on to 10. From 355 a step of 5
    // gives 360, and the next 365, which is 5 after a full turn. Down from 0 gives -5, so 355. A
    // step of 15 from 358 reaches 373, which is 13 and past the maximum, so it stops at 10. Even
    // with wrap on, a step that would pass a limit stops there first: from 8 by 3 to 10, and the
    // next Up goes to 0.
    const tSpinnerCase cases[] = {
        {"down at the minimum is refused", 0, 10, 0, 0, 1, 0, {{tKey::Down, kRefused, 0}, {tKey::Up, kTaken, 1}}},
        {"down at the minimum wraps", 0, 10, 1, 0, 1, 0, {{tKey::Down, kTaken, 10}, {tKey::Up, kTaken, 0}}},
        {"up at the maximum is refused", 0, 10, 0, 0, 1, 10, {{tKey::Up, kRefused, 10}, {tKey::Down, kTaken, 9}}},
        {"a step past a limit stops at it first", 0, 10, 1, 0, 3, 8,
         {{tKey::Up, kTaken, 10}, {tKey::Up, kTaken, 0}, {tKey::Down, kTaken, 10}, {tKey::Down, kTaken, 7}}},
        {"negative range", -50, -20, 0, 0, 20, -30,
         {{tKey::Down, kTaken, -50}, {tKey::Down, kRefused, -50}, {tKey::Up, kTaken, -30}, {tKey::Up, kTaken, -20}}},
        {"a step of 0 moves by 1", 0, 10, 0, 0, 0, 5, {{tKey::Up, kTaken, 6}, {tKey::Down, kTaken, 5}}},
        {"a negative step moves by 1 the right way", 0, 10, 0, 0, -7, 5, {{tKey::Up, kTaken, 6}, {tKey::Down, kTaken, 5}}},
        {"the widest range with the largest step", INT_MIN, INT_MAX, 0, 0, INT_MAX, 0,
         {{tKey::Up, kTaken, INT_MAX}, {tKey::Up, kRefused, INT_MAX}, {tKey::Down, kTaken, 0},
          {tKey::Down, kTaken, -INT_MAX}, {tKey::Down, kTaken, INT_MIN}, {tKey::Down, kRefused, INT_MIN}}},
        {"a range given high first outside angle mode runs from the smaller limit", 350, 10, 0, 0, 100, 300,
         {{tKey::Up, kTaken, 350}, {tKey::Down, kTaken, 250}, {tKey::Down, kTaken, 150}, {tKey::Down, kTaken, 50},
          {tKey::Down, kTaken, 10}, {tKey::Down, kRefused, 10}}},
        // Angle ranges: 350..359 (and 360) and 0..10.
        {"angle: down from 352 stops at 350", 350, 10, 0, 1, 5, 352,
         {{tKey::Down, kTaken, 350}, {tKey::Down, kRefused, 350}}},
        {"angle: up from 8 stops at 10", 350, 10, 0, 1, 5, 8, {{tKey::Up, kTaken, 10}, {tKey::Up, kRefused, 10}}},
        {"angle: up through 360 into the lower part", 350, 10, 0, 1, 5, 355,
         {{tKey::Up, kTaken, 360}, {tKey::Up, kTaken, 5}, {tKey::Up, kTaken, 10}, {tKey::Up, kRefused, 10}}},
        {"angle: up at the maximum wraps to the minimum", 350, 10, 1, 1, 5, 10,
         {{tKey::Up, kTaken, 350}, {tKey::Up, kTaken, 355}}},
        {"angle: down through 0 into the upper part", 350, 10, 0, 1, 5, 0,
         {{tKey::Down, kTaken, 355}, {tKey::Down, kTaken, 350}, {tKey::Down, kRefused, 350}}},
        {"angle: down at the minimum wraps to the maximum", 350, 10, 1, 1, 5, 352,
         {{tKey::Down, kTaken, 350}, {tKey::Down, kTaken, 10}, {tKey::Down, kTaken, 5}}},
        {"angle: a step through 0 stops at the minimum", 350, 10, 0, 1, 15, 3, {{tKey::Down, kTaken, 350}}},
        {"angle: a step through 360 stops at the maximum", 350, 10, 0, 1, 15, 358, {{tKey::Up, kTaken, 10}}},
        {"angle: a step inside a part", 300, 60, 0, 1, 25, 30,
         {{tKey::Down, kTaken, 5}, {tKey::Down, kTaken, 340}, {tKey::Up, kTaken, 5}, {tKey::Up, kTaken, 30},
          {tKey::Up, kTaken, 55}, {tKey::Up, kTaken, 60}}},
        {"angle mode on a range that does not cross 0 is a normal range", 10, 350, 0, 1, 5, 12,
         {{tKey::Down, kTaken, 10}, {tKey::Down, kRefused, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tSpinner s({10, 10}, {80, 24}, *stream, 0);
        // Range and angle mode have to come before the value, because SetValue keeps it inside the
        // range known at that moment. With 350 and 10 outside angle mode the range is 10 to 350,
        // and a start of 352 would become 350.
        s.SetRange(c.minimum, c.maximum, c.wrap);
        s.SetAngleMode(c.angle);
        s.SetStep(c.step);
        s.SetValue(c.start);
        ASSERT_EQ(s.GetValue(), c.start);
        driver = tKeyDriver();
        Enter(s);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            SCOPED_TRACE(i);
            const tPress& p = c.presses[i];
            // A press cut short by a limit still counts as taken. Refusal means the value already
            // stood on the limit with wrap off, and it leaves the value as it was.
            EXPECT_EQ(driver.Press(p.key), p.result);
            EXPECT_EQ(s.GetValue(), p.value);
            // The number edit shows every value the spinner takes.
            EXPECT_EQ(s.NumberEdit().GetValue(), p.value);
            EXPECT_EQ(s.upPressed | s.downPressed, 0);
        }
    }
}

TEST_F(SpinnerKeys, HeldKeyAcceleratesAndReleaseGoesBackToOneStep) {
    tSpinner s({0, 0}, {80, 24}, *stream, 0);
    s.SetRange(0, 100, 0);
    s.SetValue(0);
    Enter(s);
    // +1 five times, then +2, +3 ... up to +11 a repeat.
    const i32 expected[] = {1, 2, 3, 4, 5, 7, 10, 14, 19, 25, 32, 40, 49, 59, 70, 81, 92};
    // The first event is the key going down and the other sixteen are repeats with no release
    // between them, so the step can grow. It stops growing at 11: 59, 70, 81, 92.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(driver.Send(tKey::Up, i == 0 ? tKeyEdge::Down : tKeyEdge::Repeat), kTaken);
        EXPECT_EQ(s.GetValue(), expected[i]);
        EXPECT_EQ(s.upPressed, 1);
        EXPECT_EQ(s.downPressed, 0);
    }
    // The next repeat stops at the maximum; then it is refused.
    EXPECT_EQ(driver.Send(tKey::Up, tKeyEdge::Repeat), kTaken);
    // A full step would give 92 + 11 = 103.
    EXPECT_EQ(s.GetValue(), 100);
    EXPECT_EQ(driver.Send(tKey::Up, tKeyEdge::Repeat), kRefused);
    // The release is taken although the repeat before it was refused. It has to clear the repeat
    // count and the extra step, or the next hold would start with large steps.
    EXPECT_EQ(driver.Send(tKey::Up, tKeyEdge::Up), kTaken);
    EXPECT_EQ(s.upPressed, 0);
    EXPECT_EQ(s.upRepeat, 0);
    EXPECT_EQ(s.extraStep, 0);
    // Held Down starts again at single steps.
    const std::vector<tKeyResult> held = driver.Hold(tKey::Down, 2);
    // Four results: key down, two repeats and the release. The first three move by one each, 100
    // to 97.
    EXPECT_EQ(held, std::vector<tKeyResult>(4, kTaken));
    EXPECT_EQ(s.GetValue(), 97);
    EXPECT_EQ(s.downPressed, 0);
}

TEST_F(SpinnerKeys, LeftAndRightTakeNothingOutsideEditModeArrowsAreTheWindows) {
    tSpinner s({0, 0}, {80, 24}, *stream, 0);
    driver.Add(&s);
    driver.Focus(0);
    // No value is set in this test: 5 is what a new spinner holds. Before Enter the arrow is not
    // for the control at all, which differs from a refusal.
    EXPECT_EQ(driver.Press(tKey::Up), tKeyResult::kNotForControl);
    EXPECT_EQ(s.GetValue(), 5);
    ASSERT_EQ(driver.Press(tKey::Enter), kTaken);
    EXPECT_EQ(driver.Press(tKey::Left), kTaken);
    EXPECT_EQ(driver.Press(tKey::Right), kTaken);
    EXPECT_EQ(s.GetValue(), 5);
}

TEST_F(SpinnerKeys, ExitRestoresTheValueAndEnterKeepsIt) {
    tSpinner s({0, 0}, {80, 24}, *stream, 0);
    Enter(s);
    driver.Press(tKey::Up);
    driver.Press(tKey::Up);
    ASSERT_EQ(s.GetValue(), 7);
    // Exit while the key is still down lets the button go too.
    driver.Send(tKey::Up, tKeyEdge::Down);
    ASSERT_EQ(s.upPressed, 1);
    EXPECT_EQ(driver.Press(tKey::Exit), kTaken);
    EXPECT_EQ(s.editMode, 0);
    EXPECT_EQ(s.GetValue(), 5);
    EXPECT_EQ(s.NumberEdit().GetValue(), 5);
    EXPECT_EQ(s.upPressed, 0);

    driver.Press(tKey::Enter);
    driver.Press(tKey::Down);
    driver.Press(tKey::Enter);
    EXPECT_EQ(s.editMode, 0);
    EXPECT_EQ(s.GetValue(), 4);
    // The value to restore is taken anew each time edit mode starts, so this Exit gives 4 and not
    // the 5 of the first session.
    driver.Press(tKey::Enter);
    driver.Press(tKey::Exit);
    EXPECT_EQ(s.GetValue(), 4);
}

TEST_F(SpinnerKeys, ValuesAndRangesAreKeptInside) {
    struct tCase {
        const char* name;
        i32 minimum, maximum;
        u8 angle;
        i32 given, kept;
    };
    // Outside an angle range the limit nearer round the circle wins: 100 is 90 away from 10 but
    // 110 from 350, and 300 is 50 away from 350 but 70 from 10. Whole turns are removed, -5 + 360
    // = 355 and 725 - 720 = 5, yet 360 itself stays 360.
    const tCase cases[] = {
        {"below", 0, 10, 0, -3, 0},
        {"above", 0, 10, 0, 11, 10},
        {"limits given high first", 10, 0, 0, 12, 10},
        {"angle: upper part", 350, 10, 1, 355, 355},
        {"angle: 360 itself", 350, 10, 1, 360, 360},
        {"angle: lower part", 350, 10, 1, 0, 0},
        {"angle: nearer the maximum", 350, 10, 1, 100, 10},
        {"angle: nearer the minimum", 350, 10, 1, 300, 350},
        {"angle: a negative angle turns round", 350, 10, 1, -5, 355},
        {"angle: past a turn", 350, 10, 1, 725, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tSpinner s({0, 0}, {80, 24}, *stream, 0);
        s.SetRange(c.minimum, c.maximum, 0);
        s.SetAngleMode(c.angle);
        s.SetValue(c.given);
        EXPECT_EQ(s.GetValue(), c.kept);
        EXPECT_EQ(s.NumberEdit().GetValue(), c.kept);
    }
    // A new range takes the value along.
    tSpinner s({0, 0}, {80, 24}, *stream, 0);
    s.SetValue(8);
    s.SetRange(-20, 3, 0);
    EXPECT_EQ(s.GetValue(), 3);
    EXPECT_EQ(s.crossesZero, 0);
    s.SetValue(-20);
    EXPECT_EQ(s.NumberEdit().GetValue(), -20);
    // crossesZero tells that the limits came high first, even though angle mode was not set on
    // this spinner. The range is then the plain 10 to 350, so -20 rises to 10.
    s.SetRange(350, 10, 0);
    EXPECT_EQ(s.crossesZero, 1);
    EXPECT_EQ(s.GetValue(), 10);
    s.SetStep(0);
    EXPECT_EQ(s.step, 1);
}

TEST_F(SpinnerKeys, AnEditedNumberBecomesTheValue) {
    tSpinner s({0, 0}, {80, 24}, *stream, 0);
    s.SetRange(0, 500, 0);
    s.SetValue(5);
    tNumberEdit& edit = s.NumberEdit();
    ASSERT_EQ(edit.linkedControl, &s);
    // Editing the edit: the spinner leaves its text alone meanwhile.
    ASSERT_EQ(edit.SetEditMode(1), 1);
    EXPECT_EQ(s.numberEditing, 1);
    ASSERT_EQ(edit.OnUpKey(1), 0);
    // The edit's text is 105 by now: 005 with its first digit raised by Up. It has to survive this
    // call, and ending the edit then puts 105 in place of the 7.
    s.SetValue(7);
    EXPECT_EQ(edit.editText.CharAt(0), '1');
    edit.SetEditMode(0);
    EXPECT_EQ(s.numberEditing, 0);
    EXPECT_EQ(s.GetValue(), 105);
    EXPECT_EQ(edit.GetValue(), 105);

    // A cancelled edit changes nothing and the spinner shows its value again.
    edit.SetEditMode(1);
    edit.OnUpKey(1);
    edit.CancelEdit();
    // A cancel must clear this flag as well; while it is set the spinner leaves the edit's text
    // alone, and the 6 set below would not show.
    EXPECT_EQ(s.numberEditing, 0);
    EXPECT_EQ(s.GetValue(), 105);
    s.SetValue(6);
    EXPECT_EQ(edit.GetValue(), 6);

    // An edited number outside the range is kept inside.
    s.SetRange(0, 150, 0);
    // 099 with its first digit raised reads 199, above the maximum. The limited value has to go
    // back to the edit too, so that both hold 150.
    s.SetValue(99);
    edit.SetEditMode(1);
    edit.OnUpKey(1);
    edit.SetEditMode(0);
    EXPECT_EQ(s.GetValue(), 150);
    EXPECT_EQ(edit.GetValue(), 150);
}

} // namespace

} // namespace spinner_keys_test
