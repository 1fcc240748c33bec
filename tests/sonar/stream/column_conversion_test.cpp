// The in-place column conversion: one canvas column per case of a table (TVG, gain, band
// length, fill rows, hit count, bands), compared with a golden picture and checked by hand.
#include "graphics/canvas/canvas.h"
#include "graphics/graphics_globals.h"
#include "graphics/server/graphics_server.h"
#include "sonar/stream/chart_stream.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace column_conversion_test {

namespace {

constexpr i32 kRows = 96;
constexpr u8 kBandColour = 50;
constexpr u8 kBackground = 100;

u8 Sample(i32 row) { return u8(std::min(255, row * 3)); }

// Custom table 19 with band length 32 (sample rows) and distinct band and background.
tColourTables CustomTables() {
    tColourTables tables;
    tSonarPalette palette;
    palette.index = 32;
    palette.first = kBandColour;
    palette.second = kBackground;
    tables.SetCustomColourTable(palette);
    return tables;
}

struct tCase {
    const char* name;
    i32 table;
    tColumnConversion how;
};

std::vector<tCase> Cases(const u8* tvg) {
    std::vector<tCase> cases;
    tColumnConversion plain;
    plain.bandFlag = false;
    cases.push_back({"plain", kCustomColourTable, plain});
    tColumnConversion gain = plain;
    gain.gain = 60;
    cases.push_back({"gain 60", kCustomColourTable, gain});
    tColumnConversion withTvg = plain;
    withTvg.tvg = tvg;
    withTvg.tvgStart = 0;
    cases.push_back({"TVG 30, step 1", kCustomColourTable, withTvg});
    tColumnConversion band = plain;
    band.bandFlag = true;
    cases.push_back({"band length 32 at shift 2", kCustomColourTable, band});
    tColumnConversion bandShift0 = band;
    bandShift0.rowShift = 0;
    cases.push_back({"band length 32 at shift 0", kCustomColourTable, bandShift0});
    tColumnConversion fill = plain;
    fill.fillRows = 20;
    fill.fillFlag = true;
    cases.push_back({"fill rows 20", kCustomColourTable, fill});
    tColumnConversion hits = plain;
    hits.hitThreshold = 150;
    cases.push_back({"hit threshold 150", kCustomColourTable, hits});
    tColumnConversion bands = plain;
    bands.surfaceRow = 10;
    bands.bottomRow = 60;
    cases.push_back({"three bands 10, 60", 20, bands});
    return cases;
}

class ColumnConversion : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GraphicsServerBuilt()) BuildGraphicsServer();
        for (u8& t : tvg_) t = 30;
    }
    u8 tvg_[1920];
};

TEST_F(ColumnConversion, TableOfCasesAsGolden) {
    const std::vector<tCase> cases = Cases(tvg_);
    auto canvas = std::make_unique<tCanvas>(i32(cases.size()), kRows, false, kCanvasChartDerived, true);
    ASSERT_FALSE(canvas->IsUnusable());
    u8* pixels = canvas->Bitmap().data.Get();
    const i32 stride = i32(canvas->Bitmap().stride);
    const tColourTables tables = CustomTables();
    i32 hitCounts[16] = {};
    for (size_t x = 0; x < cases.size(); ++x) {
        for (i32 r = 0; r < kRows; ++r) pixels[r * stride + i32(x)] = Sample(r);
        tChartStream stream;
        stream.SetScale(93);
        stream.SetColourTable(cases[x].table, tables);
        tCanvasColumn column{pixels, stride, kRows, i32(x), 0, kRows};
        hitCounts[x] = stream.ConvertColumn(column, cases[x].how);
        EXPECT_EQ(stream.LastHitCount(), hitCounts[x]);
    }
    auto at = [&](i32 x, i32 y) { return pixels[y * stride + x]; };
    // k = 65 / 93: colour 188 + trunc(value x 0.69892...), 252 from value 93 on.
    EXPECT_EQ(at(0, 0), 188);
    EXPECT_EQ(at(0, 10), 188 + 20); // value 30
    EXPECT_EQ(at(0, 40), 252);      // value 120
    // Gain 60: values 0..57 (rows 0..19) background, row 20 (value 60) a colour.
    EXPECT_EQ(at(1, 19), kBackground);
    EXPECT_EQ(at(1, 20), 188 + 41);
    // TVG 30: row 10 has value 0, row 20 value 30.
    EXPECT_EQ(at(2, 10), 188);
    EXPECT_EQ(at(2, 20), 188 + 20);
    // Band length 32: 32 rows at shift 2, 8 rows at shift 0.
    EXPECT_EQ(at(3, 31), kBandColour);
    EXPECT_EQ(at(3, 32), 252);
    EXPECT_EQ(at(4, 7), kBandColour);
    EXPECT_EQ(at(4, 8), 188 + 16); // value 24
    // Fill rows: band 1's background, then the samples.
    EXPECT_EQ(at(5, 19), kBackground);
    EXPECT_EQ(at(5, 20), 188 + 41);
    // Values 150 and more: rows 50..95.
    EXPECT_EQ(hitCounts[6], 46);
    EXPECT_EQ(hitCounts[0], 0);
    // Three bands: band 0 one colour (188), band 1 205..252, band 2 189..204.
    EXPECT_EQ(at(7, 9), 188);
    EXPECT_EQ(at(7, 10), 205 + 15); // value 30: k = 48 / 93
    EXPECT_EQ(at(7, 60), 204);      // value 180
    EXPECT_TRUE(MatchesGolden(*canvas, "column_conversion"));
}

TEST_F(ColumnConversion, WrapsAtTheCanvasEndAndKeepsOtherColumns) {
    std::vector<u8> pixels(3 * 10, 7);
    for (i32 r = 0; r < 10; ++r) pixels[r * 3 + 1] = 200;
    tChartStream stream;
    stream.SetScale(93);
    stream.SetColourTable(0, tColourTables());
    tColumnConversion how;
    how.bandFlag = false;
    // From row 8 for 4 rows: rows 8, 9, 0, 1.
    stream.ConvertColumn({pixels.data(), 3, 10, 1, 8, 4}, how);
    for (i32 r : {8, 9, 0, 1}) EXPECT_EQ(pixels[r * 3 + 1], 252) << r;
    for (i32 r = 2; r < 8; ++r) EXPECT_EQ(pixels[r * 3 + 1], 200) << r;
    for (i32 r = 0; r < 10; ++r) {
        EXPECT_EQ(pixels[r * 3], 7);
        EXPECT_EQ(pixels[r * 3 + 2], 7);
    }
}

TEST_F(ColumnConversion, TvgPastItsEndAndBadColumnsAreSafe) {
    std::vector<u8> pixels(4 * 600, 100);
    tChartStream stream;
    stream.SetColourTable(0, tColourTables());
    tColumnConversion how;
    how.bandFlag = false;
    how.tvg = tvg_;
    how.tvgStart = 1900; // steps of 1 from 1900: entries past 1919 count as 0
    how.rowShift = 2;
    stream.ConvertColumn({pixels.data(), 4, 600, 0, 0, 600}, how);
    EXPECT_EQ(pixels[0], stream.Map(0)[70]);
    EXPECT_EQ(pixels[4 * 100], stream.Map(0)[100]);
    // A column outside the canvas, a null canvas, no rows: nothing, no hits.
    EXPECT_EQ(stream.ConvertColumn({pixels.data(), 4, 600, 4, 0, 600}, how), 0);
    EXPECT_EQ(stream.ConvertColumn({nullptr, 4, 600, 0, 0, 600}, how), 0);
    EXPECT_EQ(stream.ConvertColumn({pixels.data(), 4, 600, 1, 0, 0}, how), 0);
    EXPECT_EQ(pixels[1], 100);
}

} // namespace

} // namespace column_conversion_test
