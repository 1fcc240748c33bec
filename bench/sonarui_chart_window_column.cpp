// One sonar column shown on the Full Sonar Chart with every side column on (zoom bar,
// alarm band, amplitude column, temperature graph): the column into the chart views, the
// chart window's redraw on its chart update and the screen's flush, against the 50 ms a
// column may take: "ratio chart_window_column <value> vs budget_50ms".
//
// The unit runs on the virtual clock; the cost is the real time of 70 ms of virtual time
// (one column) with the sonar running, less the same with the sonar in standby (no
// column, no redraw), so that the rest of the unit's periodic work is not counted.
#include "services/event_generator/package_event_generator.h"
#include "sonarui/records/sonar_display_flags.h"
#include "unit_column_cost.h"

namespace {

void ShowEverySideColumn(tUnitHarness& unit) {
    unit.RunOnTask([] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 range;
        tInterfaceSonar::GetRecord7(preset, &range);
        range.rangeStart = 0;
        range.rangeEnd = 60;
        range.flag = 0;
        tInterfaceSonar::SetRecord7(preset, range, 0);
        tPackageEventGenerator().RedrawEvent(8);
        tSonarDisplayFlags flags;
        LoadSonarDisplayFlags(0, &flags);
        flags.f[kFlagZoomBar] = flags.f[kFlagAlarmBand] = flags.f[kFlagAmplitudeColumn] = 1;
        flags.f[kFlagTemperatureGraph] = 1;
        SaveSonarDisplayFlags(0, flags);
    });
}

void BM_ChartWindowColumn(benchmark::State& state) {
    tUnitHarness unit;
    if (!ffbench::BootSeededUnit(state, unit)) return;
    ShowEverySideColumn(unit);
    unit.RunFor(5000);

    ffbench::ReportColumnCost(state, unit, "chart_window_column");
    unit.ShutDown();
}
BENCHMARK(BM_ChartWindowColumn)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN()
