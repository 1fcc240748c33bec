// The dial gauge: its tables, SetDescription's edge cases and goldens of every preset.
#include "tests/controls/control_fixture.h"

#include "controls/dial/dial.h"
#include "controls/gauge/gauge_presets.h"
#include "lib/math/trig_int.h"
#include "tests/support/trace_capture.h"

#include <string>

namespace {

tGaugeDescription Scale(i32 start, i32 end, i32 direction, i32 lo = 0, i32 hi = 100) {
    tGaugeDescription d;
    d.kind = 1;
    d.angleStart = start;
    d.angleEnd = end;
    d.needleDirection = direction;
    d.valueMinimum = lo;
    d.valueMaximum = hi;
    d.tickSpacing = 5;
    d.majorTickSpacing = 25;
    d.showBezel = 1;
    return d;
}

} // namespace

TEST(DialTables, SpanAndAngleOnScalePerMode) {
    struct Case {
        i32 start, end, direction, mode;
        i64 span;
        i32 on, off;
    } const cases[] = {
        {225, 135, 0, 0, 270, 0, 180},  {135, 135, 0, 0, 0, 135, -1},  {135, 45, 1, 1, 90, 90, 180},
        {45, 45, 1, 1, 0, 45, 46},      {90, 270, 0, 2, 180, 180, 0},  {45, 315, 1, 3, 90, 0, 180},
        {200, 200, 0, 0, 0, 200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start * 1000 + c.end);
        const i32 mode = DialArcMode(c.start, c.end, c.direction);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(DialSpan(mode, c.start, c.end), c.span);
        EXPECT_TRUE(DialAngleOnScale(mode, c.on, c.start, c.end));
        if (c.off >= 0) {
            EXPECT_FALSE(DialAngleOnScale(mode, c.off, c.start, c.end));
        }
    }
    EXPECT_EQ(DialSpan(3, 45, 45), 0);
}

TEST(DialTables, LeadingDigitLettersAndSteps) {
    const std::tuple<i32, i32, i32> digits[] = {{0, 0, 1},      {9, 9, 1},     {10, 1, 10},
                                                {99, 9, 10},   {1000, 1, 1000}, {12345, 1, 10000}};
    for (const auto& [v, digit, power] : digits) {
        EXPECT_EQ(DialLeadingDigit(v).digit, digit) << v;
        EXPECT_EQ(DialLeadingDigit(v).power, power) << v;
    }
    tGaugeDescription d = Scale(0, 270, 0, 0, 360);
    d.tickStyle = 4;
    EXPECT_EQ(DialLetter(d, 0), 'N');
    EXPECT_EQ(DialLetter(d, 90), 'E');
    EXPECT_EQ(DialLetter(d, 270), 'S');
    EXPECT_EQ(DialLetter(d, 360), 'W');
    EXPECT_EQ(DialLetter(d, 180), 0);
    // The quarters compare v itself: with the minimum at 40 the quarter value 20 lies
    // outside the scale and the three-quarter value 60 gets the style's blank.
    d = Scale(0, 270, 0, 40, 120);
    const std::pair<i32, std::string> styles[] = {{1, "E..F"}, {2, "C..H"}, {3, "D..U"}};
    for (const auto& [style, letters] : styles) {
        d.tickStyle = style;
        EXPECT_EQ(DialLetter(d, 40), letters[0]);
        EXPECT_EQ(DialLetter(d, 60), 0);
        EXPECT_EQ(DialLetter(d, 120), letters[3]);
    }
    d.tickStyle = 0;
    EXPECT_EQ(DialLetter(d, 40), 0);

    // The minor step: at least 1, raised to range / 200 at 200 steps or more.
    d = Scale(0, 270, 0, 0, 199);
    d.tickSpacing = 1;
    EXPECT_EQ(DialMinorStep(d), 1);
    d.valueMaximum = 200;
    EXPECT_EQ(DialMinorStep(d), 1);
    d.valueMaximum = 400;
    EXPECT_EQ(DialMinorStep(d), 2);
    d.tickSpacing = 0;
    d.valueMaximum = 50;
    EXPECT_EQ(DialMinorStep(d), 1);
    d = Scale(0, 270, 0, INT32_MIN, INT32_MAX);
    EXPECT_EQ(DialMinorStep(d), (i64(INT32_MAX) - INT32_MIN) / 200);
    // Second spacings below 1 give no major ticks.
    d.majorTickSpacing = 0;
    EXPECT_FALSE(DialIsMajor(d, 0));
    d.majorTickSpacing = -5;
    EXPECT_FALSE(DialIsMajor(d, 10));
    d.majorTickSpacing = 25;
    EXPECT_TRUE(DialIsMajor(d, -50));
}

TEST(DialTables, NeedleAngleAtMinimumMiddleAndMaximum) {
    struct Case {
        i32 start, end, direction;
        i32 atMin, atMid, atMax;
    } const cases[] = {
        {225, 135, 0, 225, 0, 135}, {135, 45, 1, 135, 90, 45}, {90, 270, 0, 90, 180, 270}, {45, 315, 1, 45, 0, 315},
    };
    for (const Case& c : cases) {
        const tGaugeDescription d = Scale(c.start, c.end, c.direction);
        const i32 mode = DialArcMode(c.start, c.end, c.direction);
        EXPECT_EQ(DialNeedleAngle(d, mode, 0), c.atMin);
        EXPECT_EQ(DialNeedleAngle(d, mode, 50), c.atMid);
        EXPECT_EQ(DialNeedleAngle(d, mode, 100), c.atMax);
        EXPECT_EQ(DialNeedleAngle(d, mode, 1e30), c.atMax);
        EXPECT_EQ(DialNeedleAngle(d, mode, -1e30), c.atMin);
    }
    // Maximum <= minimum: the needle stands at the start angle.
    for (i32 hi : {0, -10}) {
        const tGaugeDescription d = Scale(225, 135, 0, 0, hi);
        EXPECT_EQ(DialNeedleAngle(d, 0, 0), 225);
        EXPECT_EQ(DialNeedleAngle(d, 0, 77), 225);
    }
    // The digital window's half chord: no positive radicand below an inner radius of 5.
    EXPECT_EQ(DialHalfChordSquare(2), -1);
    EXPECT_EQ(DialHalfChordSquare(3), 0);
    EXPECT_EQ(DialHalfChordSquare(4), 0);
    EXPECT_EQ(DialHalfChordSquare(5), 5);
}

class DialTest : public ControlTest {
protected:
    tDial* NewDial(u16 w, u16 h) {
        dial = new tDial(tSize16{w, h}, *stream);
        return dial;
    }
    void TearDown() override {
        delete dial;
        dial = nullptr;
        ControlTest::TearDown();
    }

    // The tip of the needle at the angle, drawn at origin o.
    void Tip(i32 angle, tPoint16 o, i32& x, i32& y) const {
        const i32 ox = o.x - dial->needleOffset.x, oy = o.y - dial->needleOffset.y;
        const i32 l = dial->sizes.needleLength;
        x = ox + dial->centreX + i32((i64(l) * SinDeg(angle)) >> 16);
        y = oy + dial->centreY - i32((i64(l) * CosDeg(angle)) >> 16);
    }

    // Nothing differs from the window face outside the dial drawn at `at`.
    bool CleanOutside(tPoint16 at, i32 w, i32 h) const {
        const u8 face = Grey(kColorWindowBack);
        const i32 cw = canvas->Width() - 1, ch = canvas->Height() - 1;
        return CountOtherThan(0, 0, cw, at.y - 1, face) == 0 && CountOtherThan(0, at.y + h, cw, ch, face) == 0 &&
               CountOtherThan(0, 0, at.x - 1, ch, face) == 0 && CountOtherThan(at.x + w, 0, cw, ch, face) == 0;
    }

    tDial* dial = nullptr;
};

TEST_F(DialTest, FreshDialAndEmptyRangesDrawSafely) {
    NewDial(64, 64);
    EXPECT_EQ(dial->GetTypeId(), 24u);
    EXPECT_EQ(dial->left, 0);
    EXPECT_EQ(dial->right, 63);
    EXPECT_TRUE(dial->description == tGaugeDescription());
    const tPoint16 at = GoldenCanvas(64, 64);
    dial->Draw(at, 1); // no description yet: the needle alone
    EXPECT_TRUE(CleanOutside(at, 64, 64));
    // Ranges 0..0 and inverted ranges draw no scale; the needle stands at the start.
    for (i32 hi : {0, -100}) {
        tGaugeDescription d = Scale(225, 135, 0, 0, hi);
        dial->SetDescription(d);
        ASSERT_TRUE(dial->HasImage());
        GoldenCanvas(64, 64);
        dial->Draw(at, 1);
        i32 x, y;
        Tip(225, at, x, y);
        EXPECT_EQ(Pixel(x, y), Grey(dial->colors.needleOutline)) << x << "," << y;
    }
}

TEST_F(DialTest, WideRangesAndZeroSpacingsEnd) {
    NewDial(80, 80);
    const tPoint16 at = GoldenCanvas(80, 80);
    tGaugeDescription d = Scale(225, 135, 0, INT32_MIN, INT32_MAX);
    d.tickSpacing = 1;
    d.majorTickSpacing = 0;
    dial->SetDescription(d);
    dial->SetValue(0);
    dial->Draw(at, 1);
    d.tickSpacing = 0;
    d.majorTickSpacing = 1000000000;
    d.valueMinimum = INT32_MAX - 5;
    dial->SetDescription(d);
    dial->Draw(at, 1);
    EXPECT_TRUE(CleanOutside(at, 80, 80));
    // Angles at the ends of their type, without a bezel (the needle's box then follows the
    // scale's ends) and with an empty range.
    for (i32 hi : {100, 0}) {
        for (const auto& [start, end] : {std::pair{INT32_MIN, INT32_MAX}, std::pair{INT32_MAX, INT32_MIN}}) {
            d = Scale(start, end, hi == 0, 0, hi);
            d.showBezel = 0;
            d.lower.shown[0] = 1;
            d.lower.maximum[0] = 50;
            dial->SetDescription(d);
            dial->SetValue(50);
            GoldenCanvas(80, 80);
            dial->Draw(at, 1);
            EXPECT_TRUE(CleanOutside(at, 80, 80));
        }
    }
}

TEST_F(DialTest, SmallDialsAndNoCanvas) {
    // Inner radii below 4: the digital window is skipped, nothing is drawn outside.
    for (u16 side : {1, 2, 5, 8, 9, 10}) {
        SCOPED_TRACE(side);
        NewDial(side, side);
        const tPoint16 at = GoldenCanvas(side, side);
        tGaugeDescription d(1, *GaugePreset(5));
        dial->SetDescription(d);
        dial->SetValue(123);
        dial->Draw(at, 1);
        EXPECT_TRUE(CleanOutside(at, side, side));
        delete dial;
        dial = nullptr;
    }
    // A 0-size dial gets no image: Draw traces once and draws nothing outside.
    fftest::tTraceCapture trace;
    NewDial(0, 0);
    dial->SetDescription(tGaugeDescription(1, *GaugePreset(0)));
    EXPECT_FALSE(dial->HasImage());
    MakeCanvas(16, 16);
    dial->Draw(tPoint16{4, 4}, 1);
    dial->Draw(tPoint16{4, 4}, 1);
    EXPECT_LE(trace.CountHolding("Dial"), 1);
    // Over the canvas budget: no image either; the needle is still drawn.
    delete dial;
    NewDial(30000, 30000);
    trace.Clear();
    dial->SetDescription(tGaugeDescription(1, *GaugePreset(0)));
    EXPECT_FALSE(dial->HasImage());
    MakeCanvas(480, 480);
    dial->Draw(tPoint16{0, 0}, 1);
    dial->Draw(tPoint16{0, 0}, 1);
    EXPECT_EQ(trace.CountHolding("Dial"), 1);
}

namespace {

struct tGoldenCase {
    i32 preset;
    i32 colorScheme;
    u16 windowScheme;
    u8 bezel;
    std::string name;
};

} // namespace

TEST_F(DialTest, GoldensOfEveryPreset) {
    std::vector<tGoldenCase> cases;
    for (i32 i = 0; i < GaugePresetCount(); ++i) {
        for (i32 scheme : {0, 1}) {
            cases.push_back({i, scheme, kDayScheme, 1,
                             std::string("dial_") + GaugePreset(i)->name + "_scheme" + std::to_string(scheme)});
        }
    }
    cases.push_back({0, 0, kNightScheme, 1, "dial_speed_night"});
    cases.push_back({0, 0, kDayScheme, 0, "dial_speed_no_bezel"});
    constexpr u16 kSide = 150;
    for (const tGoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.windowScheme);
        NewDial(kSide, kSide);
        tGaugeDescription d(1, *GaugePreset(c.preset));
        d.colorScheme = c.colorScheme;
        d.showBezel = c.bezel;
        d.dialText = tString(GaugePreset(c.preset)->name);
        // The units each preset's gauge would show, in preset order.
        const char* const units[] = {"kn", "%", "°C", "%", "°", "ft", "rpm", "V"};
        d.unitsText = tString(c.preset < 8 ? units[c.preset] : "");
        dial->SetDescription(d);
        ASSERT_TRUE(dial->HasImage());
        const f32 middle = f32((i64(d.valueMinimum) + d.valueMaximum) / 2);
        dial->SetValue(middle);
        const tPoint16 at = GoldenCanvas(kSide, kSide);
        dial->Draw(at, 1);
        dial->DrawTextBlock();
        EXPECT_TRUE(CleanOutside(at, kSide, kSide));
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        const i32 ox = at.x - dial->needleOffset.x, oy = at.y - dial->needleOffset.y;
        const i32 cx = ox + dial->centreX, cy = oy + dial->centreY;
        const tDialColors colors = DialColors(dial->description);
        auto point = [&](i32 r, i32 scaleAngle, i32& x, i32& y) {
            x = cx + i32((i64(r) * SinDeg(scaleAngle)) >> 16);
            y = cy - i32((i64(r) * CosDeg(scaleAngle)) >> 16);
        };
        i32 x, y;
        if (d.dialStyle == 0) {
            // The hub's centre in its fill, the needle's tip in its outline (triangle) or
            // its fill (line).
            EXPECT_EQ(Pixel(cx, cy), Grey(2));
            Tip(DialNeedleAngle(dial->description, dial->arcMode, middle), at, x, y);
            EXPECT_EQ(Pixel(x, y), Grey(d.needleType == 0 ? colors.needleOutline : colors.needleFill))
                << x << "," << y;
        } else {
            // The digital window's middle digit box is filled in colour id 7 at its edge.
            EXPECT_NE(CountOtherThan(cx - 2, cy - 2, cx + 2, cy + 2, Grey(7)), 25);
        }
        if (c.bezel) {
            // The outer end of the major tick at the minimum, and the face ring beyond it.
            const i32 tickEnd = dial->sizes.inner;
            const i32 angle = DialTickAngle(dial->description, dial->arcMode, d.valueMinimum) + 90;
            point(tickEnd - 1, angle, x, y);
            EXPECT_EQ(Pixel(x, y), Grey(colors.ticks)) << x << "," << y;
            point((dial->sizes.inner + dial->sizes.outer) / 2 + 2, angle, x, y);
            EXPECT_EQ(Pixel(x, y), Grey(colors.face)) << x << "," << y;
        }
        delete dial;
        dial = nullptr;
        UseScheme(kDayScheme);
    }
}

TEST_F(DialTest, NeedleOnlyWhileForcedOrSwitchedOn) {
    NewDial(64, 64);
    dial->SetDescription(tGaugeDescription(1, *GaugePreset(0)));
    dial->SetValue(30);
    const tPoint16 at{4, 4};
    i32 x, y;
    GoldenCanvas(64, 64);
    dial->OffsetX(4);
    dial->OffsetY(4);
    dial->Draw(0);
    Tip(DialNeedleAngle(dial->description, dial->arcMode, 30), at, x, y);
    const u8 without = Pixel(x, y);
    ControlLayoutValues().drawSwitch = 1;
    dial->Draw(0);
    EXPECT_NE(Pixel(x, y), without);
    EXPECT_EQ(Pixel(x, y), Grey(dial->colors.needleOutline));
    // Disabled: nothing at all.
    GoldenCanvas(64, 64);
    dial->SetEnabled(0);
    dial->Draw(at, 1);
    EXPECT_EQ(CountOtherThan(0, 0, 71, 71, Grey(kColorWindowBack)), 0);
}
