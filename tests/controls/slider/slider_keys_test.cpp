// Keys of the sliders: tSlider's Left and Right (taken without edit mode, stopping at the
// ends, handing the key back there), Up and Down ending the edit; tVSlider's accelerating
// Up and Down, its refused Left and Right, and the value put back by CancelEdit.
#include "tests/controls/control_fixture.h"
#include "controls/slider/slider.h"
#include "controls/slider/vertical_slider.h"
#include "slider_keys.h"

#include <vector>

namespace {

// Feeds sequences of arrow events to sliders built on the fixture's stream and checks the returned
// result and the value after them. Both table tests build a new slider for each row, set range,
// value and step in that order, then run the row's steps on that one slider, so an expected value
// carries on from the one before it. SendArrow turns the table's key into the matching handler
// call. The other tests cover a step past the i16 range and the ways edit mode ends: by a key, a
// commit or a cancel.
class SliderKeys : public ControlTest {};

constexpr tArrow kUp = tArrow::Up;
constexpr tArrow kDown = tArrow::Down;
constexpr tArrow kLeft = tArrow::Left;
constexpr tArrow kRight = tArrow::Right;

// One row for tSlider. The step is u16 so that a row can hold 40000 or 65535, and handBackAtEnds
// decides whether a press that cannot move returns 1 or, as in the second row, 0.
struct tSliderKeyCase {
    const char* name;
    i16 minimum;
    i16 maximum;
    i16 value;
    u16 step;
    u8 handBackAtEnds;
    std::vector<tKeyStep> steps;
};

// A press that moves the value at all is taken, even when the step is cut short: from 8 with step
// 3, Right gives 10 and returns 0, and only the next press returns 1. A release returns 0 even at
// the end. In the widest range 0 + 65535 is cut to 32767 and 32767 - 65535 is exactly -32768, so
// the sums need more than 16 bits.
TEST_F(SliderKeys, SliderLeftAndRightWithoutEditMode) {
    const tSliderKeyCase cases[] = {
        {"right stops at the maximum, then hands the key back", 0, 10, 8, 3, 1,
         {{kRight, 1, 0, 10}, {kRight, 0, 0, 10}, {kRight, 1, 1, 10}, {kRight, 1, 1, 10}}},
        {"at the maximum without handBackAtEnds the key is taken", 0, 10, 10, 1, 0,
         {{kRight, 1, 0, 10}, {kLeft, 1, 0, 9}}},
        {"left stops at the minimum, then hands the key back", 0, 10, 2, 3, 1,
         {{kLeft, 1, 0, 0}, {kLeft, 1, 1, 0}}},
        {"one step a press and a repeat; releases change nothing", 0, 10, 5, 1, 1,
         {{kRight, 1, 0, 6}, {kRight, 1, 0, 7}, {kRight, 1, 0, 8}, {kRight, 0, 0, 8}, {kLeft, 1, 0, 7},
          {kLeft, 0, 0, 7}}},
        {"a step landing just inside the range is taken whole", 0, 10, 4, 3, 1,
         {{kRight, 1, 0, 7}, {kLeft, 1, 0, 4}, {kLeft, 1, 0, 1}, {kLeft, 1, 0, 0}}},
        {"negative range crosses 0", -10, 10, -4, 5, 1,
         {{kRight, 1, 0, 1}, {kRight, 1, 0, 6}, {kRight, 1, 0, 10}, {kLeft, 1, 0, 5}}},
        {"a step of 40000 moves left to the minimum and right to the maximum", 0, 10, 5, 40000, 1,
         {{kLeft, 1, 0, 0}, {kRight, 1, 0, 10}, {kRight, 1, 1, 10}}},
        {"a step of 0 moves by 1", 0, 10, 5, 0, 1, {{kRight, 1, 0, 6}, {kLeft, 1, 0, 5}}},
        {"the widest range with the largest step does not overflow", -32768, 32767, 0, 65535, 1,
         {{kRight, 1, 0, 32767}, {kLeft, 1, 0, -32768}, {kLeft, 1, 1, -32768}}},
        {"an empty range refuses both ways", 5, 5, 5, 1, 1, {{kLeft, 1, 1, 5}, {kRight, 1, 1, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tSlider slider({10, 10}, {120, 20}, *stream, 0, 0);
        // The range goes in before the value, because SetValue clamps to the current range:
        // against the initial 0..10 a value of -4 would become 0.
        slider.SetRange(c.minimum, c.maximum);
        slider.SetValue(c.value);
        slider.SetStep(c.step);
        slider.handBackAtEnds = c.handBackAtEnds;
        // The row means nothing if the slider is already in edit mode, so this stops the test. The
        // check after the loop shows that the keys did not switch it on.
        ASSERT_EQ(slider.editMode, 0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const tKeyStep& k = c.steps[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(SendArrow(slider, k.key, k.down), k.result);
            EXPECT_EQ(slider.GetValue(), k.value);
        }
        EXPECT_EQ(slider.editMode, 0);
    }
}

TEST_F(SliderKeys, SliderUpAndDownEndTheEditAndKeepTheValue) {
    for (const tArrow key : {kUp, kDown}) {
        // Press and release each have to end the edit on their own, so each pair gets a fresh
        // slider already in edit mode. The 5 expected below is the value a new slider starts with.
        for (const u8 down : {u8(1), u8(0)}) {
            tSlider slider({0, 0}, {100, 20}, *stream, 1, 0);
            slider.SetEditMode(1);
            EXPECT_EQ(SendArrow(slider, key, down), 0);
            EXPECT_EQ(slider.editMode, 0);
            EXPECT_EQ(slider.GetValue(), 5);
        }
    }
}

TEST_F(SliderKeys, SliderStepOf40000MovesLeftNotRight) {
    // A step stored as a signed 16-bit number would turn 40000 into -25536.
    tSlider slider({0, 0}, {100, 20}, *stream, 0, 0);
    slider.SetRange(-1000, 1000);
    slider.SetValue(0);
    slider.SetStep(40000);
    EXPECT_EQ(slider.step, 40000);
    // 0 - 40000 is cut to the minimum, -1000. A step that had turned negative would send the value
    // up to 1000 instead.
    EXPECT_EQ(slider.OnLeftKey(1), 0);
    EXPECT_EQ(slider.GetValue(), -1000);
    // SetStep stores 0 as 1, so the key still moves the value: -1000 becomes -999.
    slider.SetStep(0);
    EXPECT_EQ(slider.step, 1);
    EXPECT_EQ(slider.OnRightKey(1), 0);
    EXPECT_EQ(slider.GetValue(), -999);
}

// One row for tVSlider. It has no handBackAtEnds: a press at an end is expected to return 1 in any
// row that reaches one.
struct tVSliderKeyCase {
    const char* name;
    i16 minimum;
    i16 maximum;
    i16 value;
    i16 step;
    std::vector<tKeyStep> steps;
};

// In the long rows the first four presses move by the base step, then each press adds 1 until the
// move is five times the base. With step 2 the moves are 2, 2, 2, 2, 3, 4 and so on up to 10,
// which then repeats. The last move is cut at the end of the range and still taken; the press
// after it is refused. Up starts from the base step even after Down has grown its own.
TEST_F(SliderKeys, VSliderHeldKeysAccelerate) {
    const tVSliderKeyCase cases[] = {
        {"held Down: steps 1, 1, 1, 1, 2, 3, 4, 5, 5, then the minimum, then refused", 0, 30, 30, 1,
         {{kDown, 1, 0, 29}, {kDown, 1, 0, 28}, {kDown, 1, 0, 27}, {kDown, 1, 0, 26}, {kDown, 1, 0, 24},
          {kDown, 1, 0, 21}, {kDown, 1, 0, 17}, {kDown, 1, 0, 12}, {kDown, 1, 0, 7}, {kDown, 1, 0, 2},
          {kDown, 1, 0, 0}, {kDown, 1, 1, 0}, {kDown, 0, 0, 0}}},
        {"held Down from 10 ends at the minimum and refuses there", 0, 10, 10, 1,
         {{kDown, 1, 0, 9}, {kDown, 1, 0, 8}, {kDown, 1, 0, 7}, {kDown, 1, 0, 6}, {kDown, 1, 0, 4},
          {kDown, 1, 0, 1}, {kDown, 1, 0, 0}, {kDown, 1, 1, 0}}},
        {"held Up mirrors it", 0, 30, 0, 1,
         {{kUp, 1, 0, 1}, {kUp, 1, 0, 2}, {kUp, 1, 0, 3}, {kUp, 1, 0, 4}, {kUp, 1, 0, 6}, {kUp, 1, 0, 9},
          {kUp, 1, 0, 13}, {kUp, 1, 0, 18}, {kUp, 1, 0, 23}, {kUp, 1, 0, 28}, {kUp, 1, 0, 30},
          {kUp, 1, 1, 30}}},
        {"a release starts the step again", 0, 30, 30, 1,
         {{kDown, 1, 0, 29}, {kDown, 1, 0, 28}, {kDown, 1, 0, 27}, {kDown, 1, 0, 26}, {kDown, 1, 0, 24},
          {kDown, 0, 0, 24}, {kDown, 1, 0, 23}, {kUp, 1, 0, 24}, {kUp, 0, 0, 24}}},
        {"Up and Down keep steps of their own", 0, 30, 15, 1,
         {{kDown, 1, 0, 14}, {kDown, 1, 0, 13}, {kDown, 1, 0, 12}, {kDown, 1, 0, 11}, {kDown, 1, 0, 9},
          {kUp, 1, 0, 10}}},
        {"step 2 grows to 10", 0, 100, 100, 2,
         {{kDown, 1, 0, 98}, {kDown, 1, 0, 96}, {kDown, 1, 0, 94}, {kDown, 1, 0, 92}, {kDown, 1, 0, 89},
          {kDown, 1, 0, 85}, {kDown, 1, 0, 80}, {kDown, 1, 0, 74}, {kDown, 1, 0, 67}, {kDown, 1, 0, 59},
          {kDown, 1, 0, 50}, {kDown, 1, 0, 40}, {kDown, 1, 0, 30}, {kDown, 1, 0, 20}}},
        {"a step of 0 moves by 1", 0, 10, 5, 0, {{kUp, 1, 0, 6}, {kDown, 1, 0, 5}}},
        {"the largest steps at the i16 limits do not overflow", -32768, 32767, 32000, 30000,
         {{kUp, 1, 0, 32767}, {kUp, 1, 1, 32767}, {kDown, 1, 0, 2767}, {kDown, 1, 0, -27233},
          {kDown, 1, 0, -32768}, {kDown, 1, 1, -32768}}},
        {"Left and Right are refused on key down, nothing moves", 0, 10, 5, 1,
         {{kLeft, 1, 1, 5}, {kLeft, 0, 0, 5}, {kRight, 1, 1, 5}, {kRight, 0, 0, 5}}},
        {"an empty range refuses both ways", 7, 7, 7, 1, {{kUp, 1, 1, 7}, {kDown, 1, 1, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tVSlider slider({0, 0}, {30, 100}, *stream);
        slider.SetRange(c.minimum, c.maximum);
        slider.SetValue(c.value);
        slider.step = c.step;
        // The field step is written directly, so the two growing steps are set to match it. They
        // start at 1 or more, which is why the row with step 0 still goes from 5 to 6.
        slider.upStep = slider.downStep = c.step < 1 ? 1 : c.step;
        // Unlike the tSlider table, these rows send their keys in edit mode, entered once the
        // setup is complete.
        slider.SetEditMode(1);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const tKeyStep& k = c.steps[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(SendArrow(slider, k.key, k.down), k.result);
            EXPECT_EQ(slider.GetValue(), k.value);
        }
    }
}

TEST_F(SliderKeys, VSliderCancelPutsBackTheValueEditModeBeganWith) {
    tVSlider slider({0, 0}, {30, 100}, *stream);
    slider.SetValue(4);
    EXPECT_EQ(slider.SetEditMode(1), 1);
    // Three presses stay below the point where the step grows, so 4 becomes exactly 7.
    for (int i = 0; i < 3; ++i) slider.OnUpKey(1);
    slider.OnUpKey(0);
    EXPECT_EQ(slider.GetValue(), 7);
    const i16 thumbMoved = slider.thumbY;
    slider.CancelEdit();
    EXPECT_EQ(slider.editMode, 0);
    EXPECT_EQ(slider.GetValue(), 4);
    EXPECT_GT(slider.thumbY, thumbMoved); // lower value, lower thumb

    // A committed edit is not undone by a later cancel.
    slider.SetEditMode(1);
    // The cancel restored 4, so one Down gives 3, and leaving edit mode with 0 keeps it. The later
    // CancelEdit finds no edit open and must not bring the 4 back.
    slider.OnDownKey(1);
    slider.SetEditMode(0);
    EXPECT_EQ(slider.GetValue(), 3);
    slider.CancelEdit();
    EXPECT_EQ(slider.GetValue(), 3);
}

} // namespace
