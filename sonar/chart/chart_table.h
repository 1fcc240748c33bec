// The sonar server's chart table: up to four counted chart references, kept under the
// server mutex. Removing a chart moves the last one into its slot.
#pragma once

#include "kernel/subscriber_list.h"
#include "kernel/types.h"
#include "sonar/chart/sonar_chart.h"

inline constexpr u16 kMaxCharts = 4;

class tChartTable {
public:
    // Holds one more reference to the chart; false when the table is full.
    bool Add(tSonarChart* chart);
    // Takes the chart out of the table (when it is there) and removes every chart update
    // subscription (payload tChartInfo) that refers to it.
    void Remove(tSonarChart* chart, tSubscriberList& chartUpdates);

    u16 Count() const { return count_; }
    tSonarChart* At(u16 i) const { return i < count_ ? charts_[i].Get() : nullptr; }

    // The first chart of the channel without a history (a primary view), or null;
    // `looked` counts the charts looked at.
    tSonarChart* FirstPrimary(u32 channel, u16& looked) const;

private:
    tSonarChartRef charts_[kMaxCharts];
    u16 count_ = 0;
};
