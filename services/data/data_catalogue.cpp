/*
 * Answers questions about data types from one constant table: their texts, the labels of their
 * modifiers and an item's on-screen label. The table holds text ids, not strings, and each lookup
 * resolves the id in the language passed in. Which source serves an item is decided separately by
 * a switch, so a new data type needs both a table row and a look at that switch.
 */
#include "services/data/data_catalogue.h"

#include "lib/text/text_table.h"

namespace {

// Marks a missing text in a row and also ends each modifier list, so it must never be the id of a
// real text.
constexpr u16 kNoText = 0xFFFF;

struct tCatalogueRow {
    u16 name;
    u16 abbreviation;
    u16 description;
    const u16* modifiers; // ending with kNoText
};

constexpr u16 kNoModifiers[] = {kNoText};
// The position is the modifier's value, so the order must follow the kSpeed* constants: index 1 is
// kSpeedWater. The temperature list below depends on kTemperature* in the same way.
constexpr u16 kSpeedModifiers[] = {kTextDataSpeedOverGround, kTextDataSpeedWater, kTextDataSpeedPitot, kNoText};
constexpr u16 kTemperatureModifiers[] = {kTextDataTemperatureWater, kTextDataTemperatureOutside,
                                         kTextDataTemperatureInside, kTextDataTemperatureEngineRoom, kNoText};

// Indexed by data type, so the row order must match the kData* values. Row 3, speed, has only a
// description.
constexpr tCatalogueRow kCatalogue[kDataTypeCount] = {
    {kTextDataName0, kTextDataAbbreviation0, kTextDataDescription0, kNoModifiers},
    {kTextDataName1, kTextDataAbbreviation1, kTextDataDescription1, kNoModifiers},
    {kTextDataName2, kTextDataAbbreviation2, kTextDataDescription2, kNoModifiers},
    {kNoText, kNoText, kTextDataDescription3, kSpeedModifiers},
    {kTextDataName4, kTextDataAbbreviation4, kTextDataDescription4, kTemperatureModifiers},
    {kTextDataName5, kTextDataAbbreviation5, kTextDataDescription5, kNoModifiers},
    {kTextDataName6, kTextDataAbbreviation6, kTextDataDescription6, kNoModifiers},
    {kTextDataName7, kTextDataAbbreviation7, kTextDataDescription7, kNoModifiers},
};

const char* Text(u32 language, u16 id) { return id == kNoText ? "" : TextOf(language, id); }

// The member pointer selects the column, so the three text functions share one range check, made
// before the table is indexed.
const char* RowText(u32 language, u32 type, u16 tCatalogueRow::*field) {
    return type < kDataTypeCount ? Text(language, kCatalogue[type].*field) : TextOf(language, kTextDataNone);
}

} // namespace

const char* DataTypeName(u32 language, u32 type) { return RowText(language, type, &tCatalogueRow::name); }

const char* DataTypeAbbreviation(u32 language, u32 type) {
    return RowText(language, type, &tCatalogueRow::abbreviation);
}

const char* DataTypeDescription(u32 language, u32 type) {
    return RowText(language, type, &tCatalogueRow::description);
}

// Walks to the end marker instead of indexing directly, because the lists differ in length and
// store no count. Modifier 3 exists for temperature but gives "" for speed.
const char* DataModifierLabel(u32 language, u32 type, u32 modifier) {
    if (type >= kDataTypeCount) return "";
    const u16* labels = kCatalogue[type].modifiers;
    for (u32 m = 0; labels[m] != kNoText; ++m)
        if (m == modifier) return Text(language, labels[m]);
    return "";
}

tString DataItemLabel(u32 language, const tDataIdent& ident) {
    const char* name = DataTypeName(language, ident.datatype);
    // Needed for speed, whose name is empty: with modifier kSpeedWater the label becomes the water
    // label, a space and the description.
    if (!name[0]) name = DataTypeDescription(language, ident.datatype);
    const char* modifier = DataModifierLabel(language, ident.datatype, ident.datamodifier);
    if (!modifier[0]) return tString(name);
    return tString(modifier) + tString(" ") + tString(name);
}

u32 SourceClassOf(const tDataIdent& ident) {
    switch (ident.datatype) {
    // Only water speed comes from the unit's own transducer; speed over ground and pitot speed
    // count as another device's.
    case kDataSpeed: return ident.datamodifier == kSpeedWater ? kSourceOwnTransducer : kSourceOtherDevice;
    case kDataTemperature: return kSourceOwnTemperature;
    case kDataDepth:
    case kDataDepthOther:
    case kDataWaterDistance: return kSourceOwnTransducer;
    case kDataInternalTemperature:
    case kDataThermistorResistance:
    case kDataVoltage: return kSourceOwnBoard;
    default: return kSourceOtherDevice;
    }
}
