// The installation dialog on a unit booted by the harness: where it stands and what it
// holds, its focus moves, its sliders written and applied at once and shown in the user's
// units, "Save", "Cancel" and Exit, and the read-outs that follow the calibrations.
#include "controls/slider/slider.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/installation/installation_window.h"
#include "tests/sonarui/unit_chart_fixture.h"
#include "tests/support/stored_item_bytes.h"
#include "tests/support/string_text.h"

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr u32 kInstallationType = 1008;
constexpr int kWindowTop = 199;

class InstallationWindow : public UnitChartTest {
protected:
    // The dialog when it is the focused window, else null.
    static tWndSonarInstallation* Dialog() {
        tWindow* w = GroupManager().Core()->FocusedWindow();
        if (!w || w->Identity().group != 1 || w->Identity().type != kInstallationType) return nullptr;
        return static_cast<tWndSonarInstallation*>(w);
    }
    bool Open() { return unit.OpenWindow(1, kInstallationType) == kHarnessWindowOpened && unit.Idle() && Dialog(); }

    void SetRecord10(const tSonarInstallation& r) {
        ASSERT_TRUE(unit.RunOnTask([&] { tPackageEventGenerator::SetSonarInstallation(r); }));
    }
    tSonarInstallation Record10() {
        tSonarInstallation r;
        EXPECT_TRUE(unit.RunOnTask([&] { tPackageEventGenerator::GetSonarInstallation(&r); }));
        return r;
    }
    // Record 10's stored bytes.
    std::vector<u8> Stored10() {
        std::vector<u8> bytes;
        EXPECT_TRUE(unit.RunOnTask([&] { bytes = StoredItemBytes(kSonarInstallationRecord, 0); }));
        return bytes;
    }
    void SetUnits(i32 depth, i32 temperature) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            UnitsSettings u;
            LoadUnitsSettings(u);
            u.choice[kUnitsDepth] = depth;
            u.choice[kUnitsTemperature] = temperature;
            SaveUnitsSettings(u);
        }));
    }
    // Taps a key n times.
    void Keys(const char* key, int n = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Tap(key));
    }
    i32 Focus() { return Dialog() ? Dialog()->FocusedIndex() : -1; }
    i16 SliderValue(i32 index) { return Dialog()->Slider(index)->GetValue(); }
    std::string Label(i32 index) { return Utf8Of(Dialog()->ControlText(index)); }

    // The sonar in standby (no readings of its own), then the readings handed to the
    // source as its notices would: depth (feet), water temperature (Celsius), water
    // speed (knots).
    void Readings(f32 depth, f32 celsius, f32 knots) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tInterfaceSonar().SetStandbyMode(1);
            u32 b = 0, c = 0;
            SonarSource().ChannelFrequencies(&b, &c);
            tMessageRef<tMsgSNNewDepth> d;
            tMessageRef<tMsgSNNewTemperature> t;
            tMessageRef<tMsgSNNewWaterSpeed> s;
            tSonarTemperatures temperatures;
            temperatures.pairs[0] = {celsius, 1};
            ASSERT_TRUE(NewMessage(d, kSonarSourceNoticeCode, tSonarReading{depth, 1}, tSonarReading{}, b, c));
            ASSERT_TRUE(NewMessage(t, kSonarSourceNoticeCode, temperatures));
            ASSERT_TRUE(NewMessage(s, kSonarSourceNoticeCode, tSonarReading{knots, 1}));
            SonarSource().OnNotice(*d);
            SonarSource().OnNotice(*t);
            SonarSource().OnNotice(*s);
        }));
    }
    // What the sonar source applies: record 10, its keel offset in the data source, and
    // the latest depth reading.
    struct tApplied {
        tSonarInstallation installation;
        f32 keel = 0;
        f32 depthReading = 0;
    };
    tApplied Applied() {
        tApplied a;
        EXPECT_TRUE(unit.RunOnTask([&] {
            a.installation = SonarSource().Installation();
            a.keel = SonarSource().DataSource().KeelOffset();
            a.depthReading = SonarSource().Readings().depth.value;
        }));
        return a;
    }
    // The unit's own data value of a type (and modifier).
    tDataValue Own(u32 type, u8 modifier = 0) {
        tDataValue v;
        EXPECT_TRUE(unit.RunOnTask([&] {
            GetDataValue(v, DeviceDataIdentWithModifier(type, modifier), kDataAnyDevice);
        }));
        return v;
    }
    // The focus taken to "Save" or "Cancel" from the keel slider, and pressed.
    void Press(i32 button) {
        while (Focus() != tWndSonarInstallation::kResetButton && Focus() >= 0) Keys("DOWN");
        Keys("DOWN");
        if (button == tWndSonarInstallation::kCancelButton) Keys("RIGHT");
        ASSERT_EQ(Focus(), button);
        Keys("ENTER");
        ASSERT_TRUE(unit.RunFor(100));
    }
};

using W = tWndSonarInstallation;

// The window's rectangle (0, 199)-(479, 479): LayoutHeight(1, 1, 5, 2) is 281, and the
// window stands on the bottom of the screen. Its frame's corners and the chart above.
TEST_F(InstallationWindow, StandsFullWidthOnTheBottomWithItsTwelveControls) {
    Readings(20.0f, 10.0f, 4.0f);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(unit.RunFor(1100));
    W* d = Dialog();
    EXPECT_EQ(d->x, 0);
    EXPECT_EQ(d->y, kWindowTop);
    EXPECT_EQ(d->w, 480);
    EXPECT_EQ(d->h, 281);
    EXPECT_EQ(Utf8Of(d->title), "Sonar Installation");
    ASSERT_EQ(d->ControlCount(), W::kControlTotal);
    struct {
        i32 index;
        int x, y, w, h;
        const char* text;
    } const places[] = {
        {W::kKeelSlider, 10, 33, 455, 24, "  0'  0\""},
        {W::kSpeedSlider, 10, 66, 455, 24, "0%"},
        {W::kSpeedReadout, 379, 95, 91, 24, "4.6 mph"},
        {W::kTemperatureSlider, 10, 133, 455, 24, "0.0 \u00b0F"},
        {W::kTemperatureReadout, 379, 162, 91, 24, "50.0\u00b0F"},
        {W::kResetButton, 5, 197, 470, 32, "Reset water distance"},
        {W::kSaveButton, 5, 233, 233, 44, "Save"},
        {W::kCancelButton, 242, 233, 233, 44, "Cancel"},
        {W::kSpeedFrame, 5, 62, 470, 63, ""},
        {W::kTemperatureFrame, 5, 129, 470, 63, ""},
        {W::kSpeedCaption, 10, 95, 354, 24, "Present water speed"},
        {W::kTemperatureCaption, 10, 162, 354, 24, "Current water temperature"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.index);
        const tControl* c = d->Control(p.index);
        EXPECT_EQ(c->left, p.x);
        EXPECT_EQ(c->top, kWindowTop + p.y);
        EXPECT_EQ(c->right - c->left + 1, p.w);
        EXPECT_EQ(c->bottom - c->top + 1, p.h);
        EXPECT_EQ(Label(p.index), p.text);
    }
    EXPECT_EQ(Utf8Of(d->Slider(W::kKeelSlider)->caption), "Keel offset");
    EXPECT_EQ(Utf8Of(d->Slider(W::kSpeedSlider)->caption), "Water speed calibration");
    EXPECT_EQ(Utf8Of(d->Slider(W::kTemperatureSlider)->caption), "Temperature calibration");
    EXPECT_EQ(Focus(), W::kKeelSlider);
}

// Up, Down, Left and Right from each control that takes the focus; Left and Right on a
// slider move its value and keep the focus.
TEST_F(InstallationWindow, FocusMovesAsTheTableSays) {
    ASSERT_TRUE(Open());
    struct {
        const char* key;
        i32 to;
    } const steps[] = {
        {"UP", W::kCancelButton},   {"DOWN", W::kKeelSlider},       {"DOWN", W::kSpeedSlider},
        {"DOWN", W::kTemperatureSlider}, {"DOWN", W::kResetButton}, {"LEFT", W::kResetButton},
        {"RIGHT", W::kResetButton}, {"DOWN", W::kSaveButton},       {"LEFT", W::kCancelButton},
        {"LEFT", W::kSaveButton},   {"RIGHT", W::kCancelButton},    {"RIGHT", W::kSaveButton},
        {"UP", W::kResetButton},    {"UP", W::kTemperatureSlider},  {"UP", W::kSpeedSlider},
        {"UP", W::kKeelSlider},     {"RIGHT", W::kKeelSlider},      {"LEFT", W::kKeelSlider},
        {"UP", W::kCancelButton},   {"UP", W::kResetButton},        {"DOWN", W::kSaveButton},
        {"DOWN", W::kKeelSlider},   {"DOWN", W::kSpeedSlider},      {"RIGHT", W::kSpeedSlider},
    };
    int i = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(i++) + " " + step.key);
        Keys(step.key);
        EXPECT_EQ(Focus(), step.to);
    }
}

// The sliders' ranges follow the units; a stored value opens where it stands, one outside
// the range or not a number at the end or at 0, and the window keeps working.
TEST_F(InstallationWindow, SlidersOpenInTheUsersUnits) {
    constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
    constexpr f32 kInf = std::numeric_limits<f32>::infinity();
    struct {
        const char* name;
        i32 depthUnit, temperatureUnit;
        tSonarInstallation record;
        i16 keelMax, temperatureMax;
        i16 keel, speed, temperature;
        const char* keelLabel;
        const char* speedLabel;
        const char* temperatureLabel;
    } const cases[] = {
        {"feet, Fahrenheit", kDepthFeet, kTemperatureFahrenheit, {-0.5f, -5, 1.8f}, 120, 100, -6, -5, 18,
         " -0'  6\"", "-5%", "1.8 \u00b0F"},
        {"fathoms, Celsius", kDepthFathoms, kTemperatureCelsius, {1.5f, 99, -1.8f}, 120, 55, 18, 99, -10,
         "  1'  6\"", "99%", "-1.0 \u00b0C"},
        {"metres, Kelvin", kDepthMetres, kTemperatureKelvin, {f32(30 / 30.48), 0, 0.9f}, 300, 55, 30, 0, 5,
         "0.30 m", "0%", "0.5 \u00b0K"},
        {"huge", kDepthMetres, kTemperatureCelsius, {1e30f, 32767, -1e30f}, 300, 55, 300, 99, -55, "3.00 m", "99%",
         "-5.5 \u00b0C"},
        {"not numbers", kDepthFeet, kTemperatureFahrenheit, {kNaN, -32768, kInf}, 120, 100, 0, -99, 0, "  0'  0\"",
         "-99%", "0.0 \u00b0F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUnits(c.depthUnit, c.temperatureUnit);
        SetRecord10(c.record);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Dialog()->Slider(W::kKeelSlider)->minimum, -c.keelMax);
        EXPECT_EQ(Dialog()->Slider(W::kKeelSlider)->maximum, c.keelMax);
        EXPECT_EQ(Dialog()->Slider(W::kSpeedSlider)->minimum, -99);
        EXPECT_EQ(Dialog()->Slider(W::kSpeedSlider)->maximum, 99);
        EXPECT_EQ(Dialog()->Slider(W::kTemperatureSlider)->minimum, -c.temperatureMax);
        EXPECT_EQ(Dialog()->Slider(W::kTemperatureSlider)->maximum, c.temperatureMax);
        EXPECT_EQ(SliderValue(W::kKeelSlider), c.keel);
        EXPECT_EQ(SliderValue(W::kSpeedSlider), c.speed);
        EXPECT_EQ(SliderValue(W::kTemperatureSlider), c.temperature);
        EXPECT_EQ(Label(W::kKeelSlider), c.keelLabel);
        EXPECT_EQ(Label(W::kSpeedSlider), c.speedLabel);
        EXPECT_EQ(Label(W::kTemperatureSlider), c.temperatureLabel);
        // A step from there writes a record the window can show again.
        Keys("LEFT");
        Keys("EXIT");
        ASSERT_TRUE(unit.RunFor(100));
        ASSERT_EQ(Dialog(), nullptr);
    }
}

// A slider step writes and applies the record at once: the keel slider in feet and in
// metres, the temperature slider in Celsius; each value opens again as it was left.
TEST_F(InstallationWindow, EachStepIsWrittenAppliedAndReopensAsLeft) {
    struct {
        const char* name;
        i32 depthUnit, temperatureUnit;
        i32 slider;
        const char* key;
        int steps;
        f32 keel;
        i16 speed;
        f32 temperature;
        const char* label;
    } const cases[] = {
        {"keel, feet", kDepthFeet, kTemperatureFahrenheit, W::kKeelSlider, "LEFT", 6, -0.5f, 0, 0, " -0'  6\""},
        {"keel, metres", kDepthMetres, kTemperatureFahrenheit, W::kKeelSlider, "RIGHT", 30, f32(30 / 30.48), 0, 0,
         "0.30 m"},
        {"speed", kDepthFeet, kTemperatureFahrenheit, W::kSpeedSlider, "LEFT", 5, 0, -5, 0, "-5%"},
        {"temperature, Celsius", kDepthFeet, kTemperatureCelsius, W::kTemperatureSlider, "RIGHT", 55, 0, 0, 9.9f,
         "5.5 \u00b0C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUnits(c.depthUnit, c.temperatureUnit);
        SetRecord10({});
        ASSERT_TRUE(Open());
        while (Focus() != c.slider) Keys("DOWN");
        Keys(c.key, c.steps);
        const tSonarInstallation written = Record10();
        EXPECT_FLOAT_EQ(written.keelOffset, c.keel);
        EXPECT_EQ(written.speedCalibration, c.speed);
        EXPECT_NEAR(written.temperatureCalibration, c.temperature, 1e-5);
        EXPECT_EQ(Applied().installation.speedCalibration, c.speed);
        EXPECT_FLOAT_EQ(Applied().keel, c.keel);
        EXPECT_EQ(Label(c.slider), c.label);
        const i16 value = SliderValue(c.slider);
        Press(W::kSaveButton);
        ASSERT_EQ(Dialog(), nullptr);
        ASSERT_TRUE(Open());
        EXPECT_EQ(SliderValue(c.slider), value);
        EXPECT_EQ(Label(c.slider), c.label);
        Keys("EXIT");
        ASSERT_TRUE(unit.RunFor(100));
    }
}

// "Cancel", and Exit alike, put back the record as it was read at opening, to the byte,
// and apply it; "Save" keeps what the sliders applied.
TEST_F(InstallationWindow, CancelAndExitRestoreExactlySaveKeeps) {
    const tSonarInstallation opened{0.123f, -7, 1.234f};
    for (const char* way : {"Cancel", "EXIT", "Save"}) {
        SCOPED_TRACE(way);
        SetRecord10(opened);
        const std::vector<u8> before = Stored10();
        ASSERT_TRUE(Open());
        Keys("RIGHT", 3);
        Keys("DOWN");
        Keys("LEFT", 2);
        Keys("DOWN");
        Keys("RIGHT", 4);
        EXPECT_NE(Stored10(), before);
        const tSonarInstallation changed = Record10();
        EXPECT_FLOAT_EQ(changed.keelOffset, f32(4 / 12.0));
        EXPECT_EQ(changed.speedCalibration, -9);
        EXPECT_FLOAT_EQ(changed.temperatureCalibration, 1.6f);
        if (std::string(way) == "Cancel") Press(W::kCancelButton);
        else if (std::string(way) == "Save") Press(W::kSaveButton);
        else Keys("EXIT");
        ASSERT_TRUE(unit.RunFor(100));
        EXPECT_EQ(Dialog(), nullptr);
        const bool saved = std::string(way) == "Save";
        EXPECT_EQ(Stored10() == before, !saved);
        EXPECT_EQ(Applied().installation.speedCalibration, saved ? -9 : -7);
        EXPECT_FLOAT_EQ(Applied().keel, saved ? f32(4 / 12.0) : 0.123f);
    }
}

// The read-outs follow the calibrations as the sliders move, and the depth value carries
// the keel offset; "Reset water distance" sets the distance travelled to 0.
TEST_F(InstallationWindow, ReadoutsFollowTheSlidersAndTheDepthTheKeel) {
    Readings(20.0f, 10.0f, 4.0f);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(unit.RunFor(1100));
    EXPECT_EQ(Label(W::kSpeedReadout), "4.6 mph");
    EXPECT_EQ(Label(W::kTemperatureReadout), "50.0\u00b0F");

    Keys("RIGHT", 6);
    EXPECT_DOUBLE_EQ(Own(kDataDepth).value, 20.5);
    EXPECT_EQ(Applied().depthReading, 20.0f);
    Keys("DOWN");
    Keys("RIGHT", 25);
    EXPECT_DOUBLE_EQ(Own(kDataSpeed, kSpeedWater).value, 5.0);
    EXPECT_EQ(Label(W::kSpeedReadout), "5.8 mph");
    Keys("DOWN");
    Keys("RIGHT", 18);
    EXPECT_EQ(Label(W::kTemperatureReadout), "51.8\u00b0F");

    // Unavailable readings read "-.-".
    ASSERT_TRUE(unit.RunFor(kDataValueLifetimeMs + 500));
    EXPECT_EQ(Label(W::kSpeedReadout), "-.-");
    EXPECT_EQ(Label(W::kTemperatureReadout), "-.-");

    Readings(20.0f, 10.0f, 4.0f);
    ASSERT_TRUE(unit.RunFor(2000));
    Readings(20.0f, 10.0f, 4.0f);
    EXPECT_GT(Own(kDataWaterDistance).value, 0.0);
    Keys("DOWN");
    ASSERT_EQ(Focus(), W::kResetButton);
    Keys("ENTER");
    EXPECT_EQ(Own(kDataWaterDistance).value, 0.0);
    EXPECT_NE(Dialog(), nullptr);
}

// The window on the bottom of the screen, (0, 199)-(479, 479), with known read-outs.
TEST_F(InstallationWindow, Golden) {
    Readings(20.0f, 10.0f, 4.0f);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(unit.RunFor(1100));
    const tGoldenPicture lcd = unit.Lcd();
    // The frame's outline in ink on all four sides, the corners among them; the chart's
    // white just above, the title row inside.
    for (int x = 0; x < 480; ++x) {
        ASSERT_EQ(unit.LcdPixel(x, kWindowTop), 0) << x;
        ASSERT_EQ(unit.LcdPixel(x, 479), 0) << x;
    }
    for (int y = kWindowTop; y < 480; ++y) {
        ASSERT_EQ(unit.LcdPixel(0, y), 0) << y;
        ASSERT_EQ(unit.LcdPixel(479, y), 0) << y;
    }
    EXPECT_EQ(unit.LcdPixel(240, kWindowTop - 1), 15);
    EXPECT_NE(unit.LcdPixel(1, kWindowTop + 1), 0);
    tGoldenPicture part;
    part.width = 480;
    part.height = 480 - kWindowTop;
    part.rgb.assign(lcd.rgb.begin() + size_t(kWindowTop) * 480 * 3, lcd.rgb.end());
    EXPECT_TRUE(CompareWithGolden({}, "installation", part));
}

} // namespace
