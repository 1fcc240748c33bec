/*
 * Builds the range choices in the depth unit and maps record 7, kept in feet, to an entry and
 * back. The same tRangeList has to serve both directions, since the entry number of Custom depends
 * on how many ladder ranges fit the model.
 */
#include "sonarui/menus/range_list.h"

#include "lib/text/text_table.h"

namespace {

// Ranges are compared in the unit, to a hundredth.
constexpr f64 kSameRange = 0.01;

constexpr tTextId kUnitTexts[kRangeUnitCount] = {kTextDepthFeetShort, kTextDepthFathomsShort, kTextDepthMetersShort};

// The factor is units per foot, hence the division here and the multiplication in
// RangeListSelection.
f64 Feet(const tRangeList& list, i32 value) { return f64(value) / RangeUnitFactor(list.unit); }

} // namespace

tRangeList MakeRangeList(u32 unit, u16 maxRangeFeet) {
    tRangeList list;
    list.unit = unit < kRangeUnitCount ? unit : kRangeUnitFeet;
    const int top = RangeTopIndex(list.unit);
    for (int i = 0; i <= top; ++i) {
        const i32 value = SonarRangeTable[list.unit][i];
        // Stopping at the first range that is too deep relies on a ladder in ascending order.
        if (Feet(list, value) > f64(maxRangeFeet) + kSameRange) break;
        list.ladder[list.ladderCount++] = value;
    }
    return list;
}

u32 RangeListSelection(const tRangeList& list, const tSonarRecord7& range) {
    if (range.flag != 0) return kRangeAutoEntry;
    if (range.rangeStart == 0.0f) {
        const f64 end = f64(range.rangeEnd) * RangeUnitFactor(list.unit);
        // Auto occupies entry 0, so ladder[2] is entry 3.
        for (u32 i = 0; i < list.ladderCount; ++i) {
            const f64 d = end - f64(list.ladder[i]);
            if (d < kSameRange && d > -kSameRange) return i + 1;
        }
    }
    return list.CustomEntry();
}

f32 RangeEntryFeet(const tRangeList& list, u32 entry) {
    return list.IsLadderEntry(entry) ? f32(Feet(list, list.ladder[entry - 1])) : 0.0f;
}

tString RangeEntryText(const tRangeList& list, u32 entry, u32 language) {
    if (entry == kRangeAutoEntry) return TextString(language, kTextMenuRangeAuto);
    if (!list.IsLadderEntry(entry)) return TextString(language, kTextMenuRangeCustom);
    tString text;
    text.AppendInt(list.ladder[entry - 1]);
    text.Append(' ');
    return text + TextString(language, kUnitTexts[list.unit]);
}
