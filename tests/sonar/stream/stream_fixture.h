// Chart views fed through the server's own column drawing (DrawNewColumn) and copied to
// a screen canvas through DrawChartSection.
#pragma once

#include "tests/sonar/views/views_fixture.h"

#include "graphics/interface/interface_graphics.h"
#include "sonar/gain/channel_clip_table.h"

#include <vector>

namespace streamtest {

class ChartStreamServerTest : public viewstest::ChartViewTest {
protected:
    // The sample of a processed column at a display row (0..1919).
    static u8 ColumnSample(u32 column, i32 row) { return u8((column * 53u + u32(row) * 7u + (u32(row) >> 5)) & 0xFF); }

    // One processed column of the current channel drawn into the views as the column
    // handler draws it: samples, the channel's ping row and its lock.
    void DrawColumn(i32 surfaceRow, i32 bottomRow, bool locked = true) {
        const u32 c = server.channelIndex;
        for (i32 r = 0; r < kSonarDisplayRows; ++r) server.processing.drawingColumn[c][r] = ColumnSample(drawn_, r);
        server.processing.channel[c].locked = locked ? 1 : 0;
        ++drawn_;
        server.DrawNewColumn(surfaceRow, bottomRow);
    }

    // An 8-bpp canvas standing for a window's screen, filled with `fill`.
    tResourceHandle MakeScreen(i16 width, i16 height, u8 fill) {
        const tCanvasSize size{width, height};
        const u32 noMask = 0;
        const i32 kind = 2;
        const u8 bpp8 = 1;
        tResourceHandle h;
        EXPECT_EQ(tInterfaceGraphics().CreateCanvas(&size, &noMask, &kind, &bpp8, &h), 0u);
        tServerLockGuard graphics(GraphicsLock());
        tViewPixels::Of(h).Fill(fill);
        return h;
    }

    // The w x h block of a canvas at (x, y), row by row.
    static std::vector<u8> Block(const tHandle& canvas, i32 x, i32 y, i32 w, i32 h) {
        std::vector<u8> out;
        tServerLockGuard graphics(GraphicsLock());
        const tViewPixels pixels = tViewPixels::Of(canvas);
        for (i32 j = 0; j < h; ++j)
            for (i32 i = 0; i < w; ++i) out.push_back(*pixels.At(x + i, y + j));
        return out;
    }

    // What a view shows, row by row (the fixture's Shown is column by column).
    std::vector<u8> ShownRows(const tHandle& view) {
        tSonarChart* v = Chart(view);
        const tChartShape& s = v->Shape();
        const tChartPosition read = v->ReadPosition();
        return Block(v->Canvas(), read.column - s.shownWidth, read.row, s.shownWidth, s.shownHeight);
    }

    // DrawChartSection of the whole shown area onto a fresh screen at (x, y).
    std::vector<u8> Copied(const tHandle& view, i32 x = 3, i32 y = 2, i32 scrollX = 0, i32 scrollY = 0) {
        const tChartShape& s = Chart(view)->Shape();
        tResourceHandle screen = MakeScreen(i16(s.shownWidth + 10), i16(s.shownHeight + 10), 0xFE);
        tGraphicStream stream;
        stream.AttachCanvas(screen);
        tSonarChartSection section;
        section.rect = {x, y, x + s.shownWidth - 1, y + s.shownHeight - 1};
        section.scrollX = scrollX;
        section.scrollY = scrollY;
        tInterfaceSonar().DrawChartSection(view, section, stream);
        return Block(screen, x, y, s.shownWidth, s.shownHeight);
    }

    u32 drawn_ = 0;
};

} // namespace streamtest
