// The flasher's pictures on the LCD of a seeded unit: a ring of known samples, the dual
// flasher, the stopped flasher and a flat log's bottom on the flasher page. Each checks
// pixels worked out by hand before its golden.
#include "flasher_fixture.h"

#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "sonar/source/sonar_source.h"
#include "tests/sonarui/flat_log_fixture.h"
#include "windows/window_factory/window_factory_settings.h"

#include <algorithm>
#include <vector>

namespace {

class FlasherGolden : public FlasherTest {
protected:
    // The ink pixels of the rectangle (corners inclusive).
    int InkPixels(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += unit.LcdPixel(x, y) == kInkGrey ? 1 : 0;
        return n;
    }
};

// The picture's columns 0 .. width - 1.
tGoldenPicture Left(const tGoldenPicture& p, int width) {
    tGoldenPicture out;
    out.width = width;
    out.height = p.height;
    for (int y = 0; y < p.height; ++y) {
        const u8* row = p.rgb.data() + size_t(y) * size_t(p.width) * 3;
        out.rgb.insert(out.rgb.end(), row, row + size_t(width) * 3);
    }
    return out;
}

// Stops the columns, then hands the sonar source one column of channel 0 on record 7's
// range, the depth, and a chart update that redraws the flasher.
void ShowKnownColumn(tUnitHarness& unit, const std::vector<u8>& column, f64 depth) {
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); }));
    ASSERT_TRUE(unit.RunFor(300));
    ASSERT_TRUE(unit.RunOnTask([&] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 r7;
        tInterfaceSonar::GetRecord7(preset, &r7);
        tSonarAmplitudeColumn latest;
        latest.rangeStart = r7.rangeStart;
        latest.rangeEnd = r7.rangeEnd;
        latest.sampleCount = u16(column.size());
        std::copy(column.begin(), column.end(), latest.samples);
        SonarSource().Status().StoreAmplitudeColumn(0, latest);
        tDeviceDataIdent ident;
        ident.data.datatype = kDataDepth;
        ident.device = DeviceIdentOfClass(SourceClassOf(ident.data));
        StoreDataValue(ident, depth);
        tPackageEventGenerator().RedrawEvent(3);
    }));
    ASSERT_TRUE(unit.RunFor(100));
}

// A column strong about 12 and 6 o'clock, empty about 3 and 9: rows nearest a multiple of
// 960 (ring samples 0, 480 and 960) hold 255, those nearest an odd multiple of 480 hold 0.
std::vector<u8> HoursColumn() {
    std::vector<u8> column(1920);
    for (int j = 0; j < 1920; ++j) column[size_t(j)] = ((j + 240) / 480) % 2 == 0 ? 255 : 0;
    return column;
}

TEST_F(FlasherGolden, RingOfKnownSamples) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    SetRange(true, 0.0f, 60.0f);
    ShowKnownColumn(unit, HoursColumn(), 7.5);
    // 200 from the centre (240, 240), inside the ring (167 .. 225).
    const u8 twelve = unit.LcdPixel(240, 40), three = unit.LcdPixel(440, 240);
    const u8 six = unit.LcdPixel(240, 440), nine = unit.LcdPixel(40, 240);
    EXPECT_EQ(twelve, six);
    EXPECT_EQ(three, nine);
    EXPECT_NE(twelve, three);
    // The indicator at 7.5 feet: step 23, half past one, its dots at 168 and 225 from the
    // centre: (119, -119) and (159, -159).
    EXPECT_EQ(unit.LcdPixel(240 + 119, 240 - 119), kInkGrey);
    EXPECT_EQ(unit.LcdPixel(240 + 159, 240 - 159), kInkGrey);
    // A single flasher draws no overlay items: the corner outside its dial stays empty.
    EXPECT_EQ(InkPixels(0, 0, 60, 60), 0);
    EXPECT_TRUE(unit.LcdMatchesGolden("flasher_ring"));
}

TEST_F(FlasherGolden, DualFlasher) {
    ASSERT_TRUE(OpenFlasher(kDualFlasherType));
    SetRange(true, 0.0f, 60.0f);
    ShowKnownColumn(unit, HoursColumn(), 7.5);
    // The left dial (channel 1) has had no column: no ring. The right one has.
    EXPECT_EQ(unit.LcdPixel(119, 240 - 95), kBackGrey);
    EXPECT_NE(unit.LcdPixel(360, 240 - 95), kBackGrey);
    EXPECT_EQ(unit.LcdPixel(119, 131), kInkGrey); // the left outline's top: 240 - (104 + 5)
    EXPECT_EQ(unit.LcdPixel(239, 300), unit.LcdPixel(239, 10)) << "the separator";
    // The window's overlay items above the dials (the depth and the water temperature).
    ASSERT_GT(Flasher()->OverlayItemCount(), 0);
    EXPECT_GT(InkPixels(0, 2, 230, 60), 50);
    EXPECT_TRUE(unit.LcdMatchesGolden("dual_flasher"));
}

TEST_F(FlasherGolden, StoppedFlasher) {
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    SetRange(false, 0.0f, 60.0f);
    ShowKnownColumn(unit, HoursColumn(), 7.5);
    EXPECT_EQ(unit.LcdPixel(240, 40), kBackGrey) << "no echo ring";
    EXPECT_EQ(unit.LcdPixel(440, 240), kBackGrey);
    EXPECT_EQ(Text(Flasher()->title), "Flasher - Stopped");
    EXPECT_TRUE(unit.LcdMatchesGolden("flasher_stopped"));
}

// The split ring (record 87's ring mode 1): the range on the first half, ending at 6
// o'clock in the larger font, and the bottom zoom's scale on the second half.
TEST_F(FlasherGolden, SplitRing) {
    ASSERT_TRUE(unit.RunOnTask([] { SaveFlasherOptions({60.0f, kFlasherSplitRing}); }));
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    SetRange(true, 0.0f, 60.0f);
    ShowKnownColumn(unit, HoursColumn(), 15.0);
    ASSERT_EQ(Flasher()->Options().ringMode, kFlasherSplitRing);
    // 15 of 60 feet on half a turn: step 23, its dots at (119, -119) and (159, -159).
    EXPECT_EQ(unit.LcdPixel(240 + 119, 240 - 119), kInkGrey);
    EXPECT_EQ(unit.LcdPixel(240 + 159, 240 - 159), kInkGrey);
    EXPECT_TRUE(unit.LcdMatchesGolden("flasher_split_ring"));
}

// The ice look (record 26's ice-fishing flag): the sensitivity and colour value of pane
// variant 2, and the supply gauge in the pane's bottom left corner.
TEST_F(FlasherGolden, IceLook) {
    ASSERT_TRUE(unit.RunOnTask([] {
        tWindowFactorySettings settings = WindowFactorySettings();
        settings.iceFishing = 1;
        SaveWindowFactorySettings(settings);
    }));
    ASSERT_TRUE(OpenFlasher(kFlasherType));
    SetRange(true, 0.0f, 60.0f);
    ShowKnownColumn(unit, HoursColumn(), 7.5);
    EXPECT_EQ(Flasher()->Variant(), kFlasherIceVariant);
    EXPECT_GT(InkPixels(10, 480 - 60, 106, 480 - 30), 20) << "the supply gauge";
    EXPECT_TRUE(unit.LcdMatchesGolden("flasher_ice"));
}

// The flasher page after 20 s of the scene: the flasher's dial about (160, 240) with r0
// 145 and r1 108, beside the narrow chart, which has no room for the zoom bar or the alarm
// column that f5 and f6 ask for.
TEST_F(FlasherGolden, FlasherPage) {
    ChangeDisplayFlags([](tSonarDisplayFlags& f) {
        f.f[kFlagZoomBar] = 1;
        f.f[kFlagAlarmBand] = 1;
    });
    ASSERT_TRUE(ShowFlasherPage());
    ASSERT_TRUE(unit.RunFor(20000));
    // The outlines at r0 + 5 (one pixel), r0 + 1 and r1 (two pixels inwards), and mirrors.
    for (const auto& [px, py] : std::vector<std::pair<int, int>>{{160, 90},
                                                                  {160, 94},
                                                                  {160, 95},
                                                                  {160, 132},
                                                                  {160, 133},
                                                                  {160, 390},
                                                                  {160, 386},
                                                                  {10, 240},
                                                                  {14, 240},
                                                                  {310, 240},
                                                                  {306, 240}}) {
        EXPECT_EQ(unit.LcdPixel(px, py), kInkGrey) << px << ", " << py;
    }
    EXPECT_TRUE(unit.LcdMatchesGolden("flasher_page"));
}

#ifdef FF_SLGTOOL
// slgtool's flat log (the bottom at 30 feet) replayed through record 8 over 0..60 feet on
// the flasher page: the dial about (160, 240), r1 108 and r0 145.
using FlatLogFlasher = tFlatLogReplay<FlasherTest>;

TEST_F(FlatLogFlasher, BottomAtHalfTheRange) {
    ASSERT_TRUE(ShowFlasherPage());
    SetRange(true, 0.0f, 60.0f);
    ASSERT_TRUE(ReplayFlatLog());
    ASSERT_TRUE(unit.RunFor(3000));
    tWndSonarFlasher* f = Flasher();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->DepthValid());
    EXPECT_FLOAT_EQ(f->Depth(), 30.0f);
    // The indicator at step 92 (6 o'clock): its dots about (160, 348) and (160, 385).
    for (const auto& [px, py] : std::vector<std::pair<int, int>>{{160, 348}, {156, 348}, {164, 348}, {160, 385},
                                                                  {156, 385}, {164, 385}, {160, 366}}) {
        EXPECT_EQ(unit.LcdPixel(px, py), kInkGrey) << px << ", " << py;
    }
    // The flasher's pane only: the chart beside it is the chart window's own.
    EXPECT_TRUE(CompareWithGolden({}, "flat_log_flasher", Left(unit.Lcd(), 320)));
}
#endif

} // namespace
