// The range's changes: a new record 7 (event 8) rescales the zoom windows, and while auto
// range is on the zoom windows follow the depth.
#include "kernel/trace.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/chart_window/zoom_window.h"

void tWndSonarSonar::OnRangeChanged() {
    tInterfaceSonar::GetRecord7(preset_, &record7_);
    sonarOn_ = record7_.sonarOn;
    UpdateRangeScale();
    DbgPrintf("SonarWin - RngChng Event %g", f64(record7_.rangeEnd));
    if (rangeFollow_ && RescaleZoomOffsets(view_, previousRangeEnd_, record7_.rangeEnd)) {
        previousRangeEnd_ = record7_.rangeEnd;
        SaveViewOptions();
    }
    RebuildChartViews();
}

void tWndSonarSonar::FollowDepth() {
    if (!viewsValid_ || !depthValid_ || !RangeDrawable()) return;
    const f64 fraction = (depth_ - rangeTop_) / rangeSpan_;
    const i32 margin = chartRows_ * 20 / 100;
    if (!FollowDepthOffsets(view_, fraction, margin)) return;
    const i16 level = GetZoomLevel();
    tInterfaceSonar sonar;
    sonar.MoveZoomView(views_[0], view_.zoomOffset[level]);
    if (Type() == kSonarChartSplitFrequencyType) sonar.MoveZoomView(views_[1], view_.zoomOffset[level]);
    SaveViewOptions();
}
