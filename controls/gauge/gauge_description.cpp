/*
 * Builds a gauge record from a preset and moves records to and from their stream form. The writer
 * and the reader handle the same fields in the same order and widths, with no tags between them,
 * so a change to one needs the same change in the other. Show ticks, the units text and the dial's
 * sizes and radii are not streamed and come back as defaults.
 */
#include "controls/gauge/gauge_description.h"

#include "controls/gauge/gauge_presets.h"
#include "lib/xml/decimal_value.h"
#include "lib/serialize/serialize.h"

tGaugeDescription::tGaugeDescription(u16 presetKind, const tGaugePreset& p)
    : kind(presetKind),
      angleStart(p.angleStart),
      angleEnd(p.angleEnd),
      valueMinimum(p.valueMinimum),
      valueMaximum(p.valueMaximum),
      tickSpacing(p.tickSpacing),
      majorTickSpacing(p.majorTickSpacing),
      showBezel(1),
      showTicks(1),
      showUnits(1),
      tickStyle(p.tickStyle),
      needleDirection(p.needleDirection),
      needleType(p.needleType),
      dialStyle(p.dialStyle),
      transparency(p.transparency),
      colorScheme(p.colorScheme),
      textPlacement(1),
      lower(p.lower),
      upper(p.upper) {}

namespace {

void WriteThresholds(tSerialize& s, const tGaugeThresholds& t) {
    for (i32 i = 0; i < kGaugeThresholdCount; ++i) s << t.shown[i] << t.minimum[i] << t.maximum[i];
}

void ReadThresholds(tSerialize& s, tGaugeThresholds& t) {
    for (i32 i = 0; i < kGaugeThresholdCount; ++i) {
        // Starting from the present value keeps it when the read stores nothing. Any nonzero byte
        // becomes 1, so that records compare equal by meaning.
        u8 shown = t.shown[i];
        s >> shown >> t.minimum[i] >> t.maximum[i];
        t.shown[i] = shown != 0;
    }
}

// A 2-byte value stored only when it lies within 0..limit.
void ReadLimited(tSerialize& s, u32 limit, i32& field) {
    // -1 lies outside every range, so a read that stores nothing leaves the field alone. With
    // limit 4, a 3 is stored and a 5 is dropped.
    i32 v = -1;
    ReadEnum16(s, v);
    StoreWithinLimit(v, limit, &field);
}

void ReadFlag(tSerialize& s, u8& field) {
    u8 v = field;
    s >> v;
    field = v != 0;
}

} // namespace

tSerialize& operator<<(tSerialize& s, const tGaugeDescription& d) {
    s << d.kind;
    // The reader stops at this kind too, so nothing may follow it here.
    if (d.kind == kGaugeKindDefault) return s;
    WriteEnum16(s, d.dialStyle);
    WriteEnum16(s, d.transparency);
    WriteEnum16(s, d.colorScheme);
    WriteEnum16(s, d.needleType);
    s << d.dialText;
    s << d.angleStart << d.angleEnd << d.valueMinimum << d.valueMaximum << d.tickSpacing
      << d.majorTickSpacing;
    WriteEnum16(s, d.tickStyle);
    WriteEnum16(s, d.needleDirection);
    WriteEnum16(s, d.textPlacement);
    s << d.showBezel << d.showUnits;
    WriteThresholds(s, d.lower);
    WriteThresholds(s, d.upper);
    s << d.imageName;
    return s;
}

tSerialize& operator>>(tSerialize& s, tGaugeDescription& d) {
    // Clears what the caller's record held, so fields the stream lacks or refuses end as defaults,
    // not old values.
    d = tGaugeDescription();
    u16 kind = kGaugeKindDefault;
    s >> kind;
    d.kind = kind;
    if (kind == kGaugeKindDefault) return s;
    ReadLimited(s, kGaugeDialStyleLimit, d.dialStyle);
    ReadLimited(s, kGaugeTransparencyLimit, d.transparency);
    ReadLimited(s, kGaugeColorSchemeLimit, d.colorScheme);
    ReadLimited(s, kGaugeNeedleTypeLimit, d.needleType);
    s >> d.dialText;
    s >> d.angleStart >> d.angleEnd >> d.valueMinimum >> d.valueMaximum >> d.tickSpacing >>
        d.majorTickSpacing;
    ReadLimited(s, kGaugeTickStyleLimit, d.tickStyle);
    ReadLimited(s, kGaugeNeedleDirectionLimit, d.needleDirection);
    ReadLimited(s, kGaugeTextPlacementLimit, d.textPlacement);
    ReadFlag(s, d.showBezel);
    ReadFlag(s, d.showUnits);
    ReadThresholds(s, d.lower);
    ReadThresholds(s, d.upper);
    s >> d.imageName;
    return s;
}
