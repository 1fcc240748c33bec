// Charts made directly: a primary view whose ring holds column numbers, and derived views
// of it.
#pragma once

#include "sonar/chart/sonar_chart.h"

#include <gtest/gtest.h>

namespace charttest {

inline tSonarChartRef MakeChart(i16 width, i16 span) {
    tChartShape shape;
    shape.width = width;
    shape.height = 240;
    shape.shownWidth = span;
    shape.shownHeight = 240;
    tSonarChartRef chart;
    chart.Assign(new tSonarChart(shape));
    return chart;
}

// A primary view of `size` columns where entry i holds column number firstId + i (the
// value byte and value i and i / 2), its draw column and read and write positions at
// `position`.
inline tSonarChartRef MakePrimary(i16 size, i32 firstId, i16 position) {
    tSonarChartRef chart = MakeChart(size, size);
    EXPECT_TRUE(chart->MakeColumnRecords());
    for (i32 i = 0; i < size; ++i) {
        tChartViewEntry& e = chart->EntryAt(i);
        e.id = u32(firstId + i);
        e.valueByte = u8(i);
        e.value = f32(i) / 2;
    }
    chart->SetDrawColumn(position);
    chart->SetReadPosition({position, 0});
    chart->SetWritePosition({position, 0});
    return chart;
}

// A primary view as columns leave it: the entry before `position` holds the newest
// column number, each entry before it one less (wrapping).
inline tSonarChartRef MakeRing(i16 size, i32 newestId, i16 position) {
    tSonarChartRef chart = MakePrimary(size, 0, position);
    for (i32 i = 0; i < size; ++i) {
        i32 back = ((position - 1 - i) % size + size) % size;
        chart->EntryAt(i).id = u32(newestId - back);
    }
    return chart;
}

inline tSonarChartRef MakeDerived(const tSonarChartRef& parent, i16 span) {
    tSonarChartRef chart = MakeChart(parent->Size(), span);
    chart->SetParent(parent.Get());
    return chart;
}

} // namespace charttest
