/*
 * Converts Celsius readings to the display unit and fits a graph scale to them: a whole-degree
 * bottom and the smallest listed span that reaches the highest reading.
 */
#include "sonarui/chart_window/temperature_graph.h"

#include "lib/settings/units.h"

#include <cmath>

namespace {
constexpr i32 kSpans[] = {1, 2, 5, 10, 20, 50, 100};
}

f64 TemperatureInUnit(f64 celsius, i32 unit) {
    if (unit == kTemperatureCelsius) return celsius;
    return unit == kTemperatureFahrenheit ? CelsiusToFahrenheit(celsius) : CelsiusToKelvin(celsius);
}

bool TemperatureScaleOf(const f32* newestFirst, i32 count, i32 unit, tTemperatureScale* out) {
    bool any = false;
    f64 max = 0, min = 0;
    for (i32 i = 0; i < count; ++i) {
        const f64 t = newestFirst[i];
        if (!HasTemperature(newestFirst[i])) continue;
        max = any ? std::max(max, t) : t;
        min = any ? std::min(min, t) : t;
        any = true;
    }
    if (!any) return false;
    out->lo = std::floor(TemperatureInUnit(min, unit));
    // Readings from 13.4 to 16.2 Celsius give lo = 13 and needed = 3.2, so the span is 5; above
    // 100 it stays 100.
    const f64 needed = TemperatureInUnit(max, unit) - out->lo;
    out->span = 100;
    for (i32 span : kSpans) {
        if (span >= needed) {
            out->span = span;
            break;
        }
    }
    return true;
}
