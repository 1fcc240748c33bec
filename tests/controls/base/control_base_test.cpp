// The control base: construction, rectangles and their i16 limits, fonts and text
// fitting, caption shares, the enterable defaults, tool tips and the layout values.
#include "tests/controls/control_fixture.h"
#include "controls/base/control_cast.h"
#include "graphics/fonts/font_metrics.h"
#include "graphics/text/text_extent.h"
#include "graphics/tooltips/tool_tip.h"
#include "kernel/ref.h"
#include "tests/controls/test_controls.h"

#include <memory>

namespace {

// Exercises control objects directly: the cases build a control on the fixture's stream, call its
// setters or write its fields, and then compare the fields with values worked out by hand or
// fetched from the graphics layer. Expected font metrics and text sizes are asked for at run time,
// so those checks do not depend on fixed pixel counts. Tool tips are checked by counting pixels on
// a canvas. The layout values are shared between calls, so the case that changes them ends by
// resetting them.
class ControlBase : public ControlTest {};

i32 Descent(i32 font) {
    i32 h = 0, d = 0, s = 0, halo = 0;
    GetFontMetrics(font, &h, &d, &s, &halo);
    return d;
}

i32 FontSize(i32 font) {
    i32 h = 0, d = 0, s = 0, halo = 0;
    GetFontMetrics(font, &h, &d, &s, &halo);
    return s;
}

TEST_F(ControlBase, ConstructionFillsTheFieldsAndHoldsOneStreamReference) {
    // Counted before construction, because the fixture and others may hold references too; only
    // the difference of one belongs to the control.
    const i32 before = ReferenceCount(stream.Get());
    auto* c = new tEnterableTestControl({10, 20}, {1, 1}, *stream);
    ASSERT_TRUE(c);
    EXPECT_EQ(ReferenceCount(stream.Get()), before + 1);
    // Corners are inclusive: a width of 1 gives right = left + 1 - 1, the same column.
    EXPECT_EQ(c->left, c->right);
    EXPECT_EQ(c->top, c->bottom);
    EXPECT_EQ(c->width, 1);
    EXPECT_EQ(c->height, 1);
    EXPECT_EQ(c->font, kDefaultControlFont);
    EXPECT_EQ(c->fontMetricA, Descent(7));
    EXPECT_EQ(c->fontMetricB, FontSize(7));
    EXPECT_GT(c->fontMetricB, 0);
    EXPECT_TRUE(c->text.IsEmpty());
    EXPECT_EQ(c->active, 1);
    EXPECT_EQ(c->enabled, 1);
    EXPECT_EQ(c->selectable, 1);
    EXPECT_EQ(c->enterable, 1);
    // The OR is 0 only if every flag in it is 0, so one line checks them all.
    EXPECT_EQ(c->dropFlag | c->pushButton | c->autoSize | c->autoSizeCapable, 0);
    EXPECT_EQ(c->group, -1);
    EXPECT_EQ(c->focused, 0);
    EXPECT_EQ(c->editMode | c->enterToCommit | c->captionAbove | c->hasCaptionShare, 0);
    EXPECT_EQ(c->enterTogglesEdit, 1);
    EXPECT_EQ(c->captionFocusBox, 1);
    EXPECT_EQ(c->captionShare, 0);
    delete c;
    EXPECT_EQ(ReferenceCount(stream.Get()), before);

    // Built after the last count, so the reference this control takes cannot disturb that check.
    tPlainTestControl plain({0, 0}, {5, 5}, *stream);
    EXPECT_EQ(plain.selectable | plain.enterable, 0);
    EXPECT_EQ(AsSelectable(&plain), nullptr);
    EXPECT_EQ(AsEnterable(&plain), nullptr);
}

TEST_F(ControlBase, ControlsGiveTheirHeapBack) {
    const u32 baseline = HeapBytesInUse();
    {
        // Caption and tool tip are both set, so the control holds string data of its own when it
        // is deleted; anything it failed to release would show against the baseline.
        auto* c = new tEnterableTestControl({0, 0}, {100, 20}, *stream);
        c->SetText(tString("Gain"), 1);
        c->SetToolTipText(tString("Sets the gain"));
        delete c;
    }
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

TEST_F(ControlBase, RectanglesKeepTheSizeInvariantAtTheI16Limits) {
    // The far corner is left + width - 1: 10 + 100 - 1 = 109. A zero size therefore puts it one
    // before the near corner, 9 for 10. For the cut case 32000 + 2000 - 1 = 33999 passes the i16
    // range and stays at 32767.
    const struct {
        const char* name;
        tPoint16 topLeft;
        tSize16 size;
        tRect16 rect;
    } made[] = {
        {"ordinary", {10, 20}, {100, 30}, {10, 20, 109, 49}},
        {"empty", {10, 20}, {0, 0}, {10, 20, 9, 19}},
        {"cut at 32767", {32000, 32700}, {2000, 100}, {32000, 32700, 32767, 32767}},
        {"negative corner", {-50, -5}, {10, 10}, {-50, -5, -41, 4}},
        {"from -32768", {-32768, -32768}, {65535, 1}, {-32768, -32768, 32766, -32768}},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.name);
        tPlainTestControl c(m.topLeft, m.size, *stream);
        tRect16 r;
        EXPECT_EQ(c.GetRect(r), m.rect);
        // Width and height must follow from the corners actually stored, not from the size asked
        // for: the cut case ends with 32767 - 32000 + 1 = 768, not 2000. The sum is done in i32 so
        // that it cannot overflow before the cast.
        EXPECT_EQ(c.width, u16(i32(c.right) - c.left + 1));
        EXPECT_EQ(c.height, u16(i32(c.bottom) - c.top + 1));
    }

    // Here both corners are given. A far corner before the near one collapses to the empty form,
    // near corner minus one on each axis, so {100, 100} to {10, 20} becomes 100, 100, 99, 99.
    const struct {
        const char* name;
        tPoint16 topLeft, bottomRight;
        tRect16 rect;
        u16 width, height;
    } set[] = {
        {"equal corners", {7, 8}, {7, 8}, {7, 8, 7, 8}, 1, 1},
        {"ordinary", {0, 0}, {479, 29}, {0, 0, 479, 29}, 480, 30},
        {"one before: empty", {10, 10}, {9, 9}, {10, 10, 9, 9}, 0, 0},
        {"reversed: empty", {100, 100}, {10, 20}, {100, 100, 99, 99}, 0, 0},
        {"whole i16 range", {-32768, -32768}, {32767, 32767}, {-32768, -32768, 32767, 32767}, 0, 0},
    };
    for (const auto& s : set) {
        SCOPED_TRACE(s.name);
        tPlainTestControl c({0, 0}, {5, 5}, *stream);
        c.SetRect(s.topLeft, s.bottomRight);
        tRect16 r;
        EXPECT_EQ(c.GetRect(r), s.rect);
        EXPECT_EQ(c.width, s.width); // 65536 does not fit u16: the whole range wraps to 0
        EXPECT_EQ(c.height, s.height);
        // Construction does not count as a rectangle change; the one SetRect does.
        EXPECT_EQ(c.rectChanges, 1);
    }
}

TEST_F(ControlBase, OffsetsMoveBothCornersAndStopAtTheI16Limits) {
    // A move that would pass the limit is shortened, not the control: from left 32700 with width
    // 10 the right edge is 32709, so only 58 of the 1000 are applied, giving 32758 to 32767.
    const struct {
        const char* name;
        tPoint16 topLeft;
        i16 dx, dy;
        tRect16 rect;
    } cases[] = {
        {"right and down", {10, 10}, 5, -3, {15, 7, 24, 16}},
        {"to the right limit", {32700, 0}, 1000, 0, {32758, 0, 32767, 9}},
        {"to the left limit", {-32700, -32700}, -1000, -1000, {-32768, -32768, -32759, -32759}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tPlainTestControl control(c.topLeft, {10, 10}, *stream);
        control.OffsetX(c.dx);
        control.OffsetY(c.dy);
        tRect16 r;
        EXPECT_EQ(control.GetRect(r), c.rect);
        EXPECT_EQ(control.width, 10);
        EXPECT_EQ(control.height, 10);
        // One change for each call, even when the offset is 0, as dy is in the second case.
        EXPECT_EQ(control.rectChanges, 2);
    }
}

TEST_F(ControlBase, SetFontMeasuresOnlyOnAChange) {
    tPlainTestControl c({0, 0}, {400, 40}, *stream);
    c.SetText(tString("Range"), 0);
    ASSERT_GT(c.textWidth, 0);
    c.textWidth = 1234; // a marker a measurement would overwrite
    // 7 is the font the control already has, since SetText ran with fitFont 0, so the marker must
    // survive.
    c.SetFont(7);
    EXPECT_EQ(c.textWidth, 1234);

    c.SetFont(18);
    tTextSize size;
    const i32 font = 18;
    ASSERT_EQ(tInterfaceGraphics().GetTextSize(&font, &c.text, &size), 0u);
    EXPECT_EQ(c.font, 18);
    EXPECT_EQ(c.textWidth, size.width);
    // The stored height leaves out the descent, while the measured one includes it.
    EXPECT_EQ(c.textHeight, size.height - Descent(18));
    EXPECT_EQ(c.fontMetricA, Descent(18));
    EXPECT_EQ(c.fontMetricB, FontSize(18));

    // An empty caption is not measured.
    tPlainTestControl empty({0, 0}, {400, 40}, *stream);
    empty.textWidth = 77;
    // A real font change, so the empty caption is the only reason the 77 stays.
    empty.SetFont(18);
    EXPECT_EQ(empty.textWidth, 77);
}

// SetText fits into (width - 1) x (height + descent - 1), 4 less each way for push
// buttons; an enterable control with a caption share measures in its share of the width,
// one with the caption above in half the height.
TEST_F(ControlBase, SetTextFitsIntoTheMeasuringBox) {
    const tString longText("Transducer frequency and installation depth offset");
    const i32 d = Descent(7);
    enum Kind { Plain, PushButton, Share, Above, ShareAndAbove };
    // Worked boxes: a share of 40 in 200 is 80, less 1 gives 79. A push button 120 wide gives 119
    // - 4 = 115. The 1 x 1 control gives width 0 and height 1 + d - 1 = d.
    const struct {
        const char* name;
        Kind kind;
        tSize16 size;
        i32 boxWidth, boxHeight;
    } cases[] = {
        {"plain", Plain, {120, 40}, 119, 40 + d - 1},
        {"push button", PushButton, {120, 40}, 115, 40 + d - 5},
        {"caption share 40", Share, {200, 24}, 79, 24 + d - 1},
        {"caption above", Above, {120, 60}, 119, (60 + d - 1) >> 1},
        {"share wins over above", ShareAndAbove, {200, 60}, 79, 60 + d - 1},
        {"1 x 1", Plain, {1, 1}, 0, d},
    };
    for (const auto& c : cases) {
        for (u8 fitFont : {u8(0), u8(1)}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", fitFont " << int(fitFont));
            std::unique_ptr<tControl, void (*)(tControl*)> control(nullptr, [](tControl* p) { delete p; });
            if (c.kind == Plain || c.kind == PushButton) {
                auto* p = new tPlainTestControl({0, 0}, c.size, *stream);
                p->pushButton = c.kind == PushButton;
                control.reset(p);
            } else {
                auto* e = new tEnterableTestControl({0, 0}, c.size, *stream);
                // The share and captionAbove must be set before SetText, which works out the
                // measuring box from them. ShareAndAbove passes both conditions and gets both.
                if (c.kind != Above) e->SetCaptionWidth(40);
                if (c.kind != Share) e->captionAbove = 1;
                control.reset(e);
            }
            control->SetText(longText, fitFont);

            const i32 font = 7;
            i32 fitted = 0;
            tString out;
            tTextSize size;
            tInterfaceGraphics().FitText(&font, &longText, &c.boxWidth, &c.boxHeight, &fitted, &out, &size);
            EXPECT_EQ(control->textWidth, size.width);
            // Without fitFont the control keeps the whole caption and font 7, yet its textWidth is
            // still the fitted one.
            EXPECT_EQ(control->text, fitFont ? out : longText);
            EXPECT_EQ(control->font, fitFont ? fitted : 7);
            // The descent is that of the font the control ended with, and the height never drops
            // below 0 when the fitted text is lower than the descent.
            EXPECT_EQ(control->textHeight, std::max(0, size.height - Descent(control->font)));
        }
    }
}

TEST_F(ControlBase, SetTextWithItsOwnCaptionKeepsIt) {
    tPlainTestControl c({0, 0}, {300, 30}, *stream);
    c.SetText(tString("Depth"), 0);
    // The argument is the control's own text field, so SetText must not clear or overwrite it
    // before it has finished reading.
    c.SetText(c.text, 1);
    EXPECT_EQ(c.text, tString("Depth"));
    EXPECT_GT(c.textWidth, 0);
}

TEST_F(ControlBase, CaptionShareAndAutoSize) {
    tEnterableTestControl c({20, 0}, {200, 20}, *stream);
    EXPECT_TRUE(c.SetCaptionWidth(40));
    EXPECT_EQ(c.hasCaptionShare, 1);
    EXPECT_EQ(c.ValueLeft(), 20 + 80);
    EXPECT_TRUE(c.SetCaptionWidth(33));
    EXPECT_EQ(c.ValueLeft(), 20 + 66); // 6600 / 100 truncated
    // A share of 0 switches the share off and answers false; the value then starts at the
    // control's left edge again.
    EXPECT_FALSE(c.SetCaptionWidth(0));
    EXPECT_EQ(c.hasCaptionShare, 0);
    EXPECT_EQ(c.captionShare, 0);
    EXPECT_EQ(c.ValueLeft(), 20);

    // SetAutoSize answers whether the control sizes itself, not what was stored before.
    EXPECT_EQ(c.SetAutoSize(1), 0);
    // The request is stored although the answer was 0; the answer becomes 1 only once
    // autoSizeCapable is set as well.
    EXPECT_EQ(c.autoSize, 1);
    EXPECT_EQ(c.SetAutoSize(0), 0);
    c.autoSizeCapable = 1;
    EXPECT_EQ(c.SetAutoSize(1), 1);
}

TEST_F(ControlBase, BaseOperationsOfTheSlots) {
    tEnterableTestControl c({0, 0}, {50, 20}, *stream);
    EXPECT_EQ(c.SetEnabled(0), 0);
    EXPECT_EQ(c.IsEnabled(), 0);
    EXPECT_EQ(c.SetEnabled(1), 1);
    EXPECT_EQ(c.SetFocus(1), 1);
    EXPECT_EQ(c.focused, 1);
    // The base key handlers hand back their argument, so both values are tried to rule out a
    // constant answer.
    for (u8 down : {u8(0), u8(1)}) {
        EXPECT_EQ(c.OnDownKey(down), down);
        EXPECT_EQ(c.OnUpKey(down), down);
        EXPECT_EQ(c.OnLeftKey(down), down);
        EXPECT_EQ(c.OnRightKey(down), down);
    }
    EXPECT_EQ(c.SetEditMode(1), 1);
    EXPECT_EQ(c.editMode, 1);
    c.CancelEdit();
    EXPECT_EQ(c.editMode, 0);
    EXPECT_FALSE(c.IsSubmenu());
    c.SetToolTipText(tString("tip"));
    EXPECT_EQ(c.toolTip, tString("tip"));
}

TEST_F(ControlBase, ToolTipsBesideTheControl) {
    ASSERT_TRUE(MakeCanvas(480, 480));
    // The control covers columns 100 to 179 and starts at row 200, which gives the borders 180 and
    // 199 used in the counts below.
    tSelectableTestControl c({100, 200}, {80, 20}, *stream);
    // With no tip text the call still succeeds, but it leaves the canvas untouched.
    EXPECT_TRUE(c.DrawToolTip()) << "an empty tip";
    EXPECT_EQ(CountOtherThan(0, 0, 479, 479, 0), 0);

    c.SetToolTipText(tString("Sets how strongly the echoes are amplified"));
    EXPECT_TRUE(c.DrawToolTip());
    // The box starts right of the control and ends above it.
    EXPECT_EQ(CountOtherThan(0, 0, 179, 479, 0), 0);
    EXPECT_EQ(CountOtherThan(180, 200, 479, 479, 0), 0);
    EXPECT_GT(CountOtherThan(180, 0, 479, 199, 0), 0);

    // One edge off the canvas is enough for a refusal: at x = 450 the left edge is inside, but the
    // right one is 450 + 40 - 1 = 489, past 479.
    for (tPoint16 off : {tPoint16{-5, 10}, tPoint16{450, 10}, tPoint16{10, -3}, tPoint16{32000, 10}}) {
        tSelectableTestControl outside(off, {40, 20}, *stream);
        outside.SetToolTipText(tString("x"));
        EXPECT_FALSE(outside.DrawToolTip()) << off.x << ", " << off.y;
    }
}

TEST_F(ControlBase, LayoutValuesStartAsTheWindowLayerExpects) {
    EXPECT_EQ(ControlLayoutValues().captionGap, 10);
    EXPECT_EQ(ControlLayoutValues().editFont, 7);
    EXPECT_EQ(ControlLayoutValues().drawSwitch, 0);
    // Written through the returned reference, so the change must be visible to the next call and
    // lasts until the reset.
    ControlLayoutValues().captionGap = 4;
    ControlLayoutValues().drawSwitch = 1;
    EXPECT_EQ(ControlLayoutValues().captionGap, 4);
    ResetControlLayoutValues();
    EXPECT_EQ(ControlLayoutValues().captionGap, 10);
    EXPECT_EQ(ControlLayoutValues().drawSwitch, 0);
}

} // namespace
