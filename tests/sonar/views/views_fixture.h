// Chart views on the sonar server, run from the test thread before any kernel runs: a
// primary view fed with columns as the column drawing feeds it (raw samples and column
// records), derived views of it, and the bytes a view shows.
#pragma once

#include "tests/sonar/package/sonar_package_fixture.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/graphics_globals.h"
#include "graphics/server/graphics_server.h"
#include "graphics/stream/graphic_stream.h"
#include "sonar/views/view_geometry.h"
#include "sonar/views/view_pixels.h"

#include <vector>

namespace viewstest {

class ChartViewTest : public sonartest::SonarServerTest {
protected:
    void SetUp() override {
        BuildGraphicsGlobals(); // the canvases, and the image groups of the fish symbols
        SonarServerTest::SetUp();
        server.record5.d = 0; // no fish symbols over the views
        // The user's sensitivity at its highest: most samples show as colours.
        for (u32 c = 0; c < 2; ++c) {
            server.record6[c].automaticSensitivity = 0;
            server.limits.sensitivity[c * 3] = 100;
        }
        // Colours and chart stream scales as the server start sets them.
        server.ApplyColourTable(DefaultColourTable());
        server.RebuildChartStreams();
    }

    // A primary view of the channel (level 2, owner pair {0, 0}); fails the test when
    // refused.
    tHandle MakePrimary(u16 width, u16 height, u32 channel = 0) {
        tHandle h;
        tSonarChartViewRequest r;
        r.width = width;
        r.height = height;
        r.level = 2;
        r.primary = 1;
        r.channel = channel;
        EXPECT_EQ(tInterfaceSonar().CreateChartView(r, &h), 0);
        return h;
    }

    i32 MakeDerived(u16 width, u16 height, u16 level, i16 top, tHandle* h, u32 channel = 0, u8 scaled = 0) {
        tSonarChartViewRequest r;
        r.width = width;
        r.height = height;
        r.level = level;
        r.topRow = top;
        r.channel = channel;
        r.scaledFlag = scaled;
        return tInterfaceSonar().CreateChartView(r, h);
    }

    tSonarChart* Chart(const tHandle& h) { return server.ResolveChart(h); }

    // The sample of a column number at a primary row: stripes that differ from column to
    // column and row to row.
    static u8 Sample(u32 column, i32 row) { return u8((column * 37u + u32(row) * 11u + (u32(row) >> 3)) & 0xFF); }

    // n new columns into the primary view as the column drawing puts them there: the raw
    // samples at the draw column, its record filled, the draw column on by one and the
    // read and write positions with it. Bottom rows vary so that the background below
    // them shows.
    void Feed(const tHandle& primary, i32 n) {
        tSonarChart* p = Chart(primary);
        ASSERT_NE(p, nullptr);
        for (i32 i = 0; i < n; ++i) {
            const u32 number = u32(p->ColumnCounter());
            const i32 x = p->DrawColumn();
            const i32 height = p->Shape().height;
            {
                tServerLockGuard graphics(GraphicsLock());
                const tViewPixels pixels = tViewPixels::Of(p->Canvas());
                for (i32 y = 0; y < height; ++y) *pixels.At(x, y) = Sample(number, y);
            }
            tChartViewEntry& e = p->EntryAt(x);
            e = tChartViewEntry{};
            e.id = number;
            e.surfaceRow = i16(number % 7);
            e.bottomRow = i16(height / 2 + i32(number % 13) * 3);
            e.bottomCanvasRow = i16(height - i32(number % 5) * 9);
            e.sampleCount = 1920;
            p->SetColumnCounter(p->ColumnCounter() + 1);
            p->SetDrawColumn(x + 1);
            p->SetReadPosition({p->DrawColumn(), p->ReadPosition().row});
            p->SetWritePosition(p->ReadPosition());
        }
    }

    void Follow(const tHandle& view) {
        tSonarChart* v = Chart(view);
        tGraphicStream stream;
        stream.AttachCanvas(v->Canvas());
        server.ScrollDerivedView(v, v->TopRow(), stream);
    }

    // What the view shows: its shown columns (oldest first) and rows from its top.
    std::vector<u8> Shown(const tHandle& view) {
        tSonarChart* v = Chart(view);
        std::vector<u8> out;
        tServerLockGuard graphics(GraphicsLock());
        const tViewPixels pixels = tViewPixels::Of(v->Canvas());
        const tChartShape& s = v->Shape();
        const tChartPosition read = v->ReadPosition();
        for (i32 c = 0; c < s.shownWidth; ++c)
            for (i32 j = 0; j < s.shownHeight; ++j) out.push_back(*pixels.At(read.column - s.shownWidth + c, read.row + j));
        return out;
    }

    u8 ShownPixel(const tHandle& view, i32 c, i32 j) {
        tSonarChart* v = Chart(view);
        tServerLockGuard graphics(GraphicsLock());
        return *tViewPixels::Of(v->Canvas()).At(v->ReadPosition().column - v->Shape().shownWidth + c,
                                                 v->ReadPosition().row + j);
    }
    void PutShownPixel(const tHandle& view, i32 c, i32 j, u8 value) {
        tSonarChart* v = Chart(view);
        tServerLockGuard graphics(GraphicsLock());
        *tViewPixels::Of(v->Canvas()).At(v->ReadPosition().column - v->Shape().shownWidth + c,
                                          v->ReadPosition().row + j) = value;
    }

    // What a view made now at the same place shows once it follows the chart.
    std::vector<u8> FreshShown(const tHandle& like) {
        tSonarChart* v = Chart(like);
        tHandle fresh;
        EXPECT_EQ(MakeDerived(u16(v->Shape().shownWidth), u16(v->Shape().shownHeight), v->Level(), v->TopRow(), &fresh),
                  0);
        Follow(fresh);
        return Shown(fresh);
    }
};

} // namespace viewstest
