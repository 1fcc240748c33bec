/*
 * Formats one data value in the user's units and language, then draws a frame around the box and
 * two lines of text clipped to the inside of that frame.
 */
#include "services/data/data_gauge.h"

#include "graphics/stream/graphic_stream.h"
#include "lib/text/text_language.h"
#include "lib/settings/units.h"
#include "services/data/data_value_format.h"

namespace {

constexpr i32 kInset = 3;
constexpr i32 kLineGap = 2;

} // namespace

void DrawDataGauge(tGraphicStream& stream, const tDataValue& value, const tRect& box) {
    if (box.right < box.left || box.bottom < box.top) return;
    UnitsSettings units;
    LoadUnitsSettings(units);
    tDataValueText text;
    FormatDataValue(value, units, GetCurrentLanguage(), text);

    stream.DrawHLine(box.left, box.top, box.right);
    stream.DrawHLine(box.left, box.bottom, box.right);
    stream.DrawVLine(box.left, box.top, box.bottom);
    stream.DrawVLine(box.right, box.top, box.bottom);

    stream.SaveState();
    // Keeps long text off the frame just drawn; RestoreState lifts the clip again.
    stream.SetClipRect(tRect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    const i32 x = box.left + kInset;
    // Box top 10 and bottom 50 give half 20, so the lower line starts at 10 + 20 + 2 = 32.
    const i32 half = (box.bottom - box.top) / 2;
    stream.DrawText(x, box.top + kLineGap, 0, 0, text.label);
    tString shown = text.value;
    if (!text.unit.IsEmpty()) shown += tString(" ") + text.unit;
    stream.DrawText(x, box.top + half + kLineGap, 0, 0, shown);
    stream.RestoreState();
}
