/*
 * Keeps the references packed in slots 0 to count_ - 1, so the scans stop at count_ and use each
 * chart without a null test.
 */
#include "sonar/chart/chart_table.h"

#include "sonar/chart/chart_info.h"

bool tChartTable::Add(tSonarChart* chart) {
    if (!chart || count_ >= kMaxCharts) return false;
    charts_[count_++].Assign(chart);
    return true;
}

void tChartTable::Remove(tSonarChart* chart, tSubscriberList& chartUpdates) {
    for (u16 i = 0; i < count_; ++i) {
        if (charts_[i].Get() != chart) continue;
        u16 last = u16(count_ - 1);
        // Order is not kept: removing B from A B C D leaves A D C.
        if (i != last) charts_[i] = charts_[last];
        charts_[last].Reset();
        --count_;
        break;
    }
    for (u16 i = 0; i < u16(chartUpdates.Count()); ++i) {
        const auto* info = static_cast<const tChartInfo*>(chartUpdates.At(i16(i)).payload);
        if (info && info->chart.Get() == chart) chartUpdates.RemoveAt(i);
    }
}

// The match itself is counted: a hit in slot 2 gives looked 3, no hit gives count_.
tSonarChart* tChartTable::FirstPrimary(u32 channel, u16& looked) const {
    looked = 0;
    for (u16 i = 0; i < count_; ++i) {
        ++looked;
        tSonarChart* chart = charts_[i].Get();
        if (chart->Channel() == channel && !chart->History()) return chart;
    }
    return nullptr;
}
