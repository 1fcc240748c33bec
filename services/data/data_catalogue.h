// The data-source catalogue: what data types 0 to 7 are, their texts in each language
// (lib/text/text_table.h), the labels of their modifiers, and which kind of source serves
// them. Types from 8 up (9 = none) show "---".
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "lib/text/string.h"

enum : u32 {
    kDataInternalTemperature = 0, // degrees Celsius
    kDataThermistorResistance = 1, // ohms
    kDataVoltage = 2,             // volts
    kDataSpeed = 3,               // knots; modifier: kSpeed* below
    kDataTemperature = 4,         // degrees Celsius; modifier: kTemperature* below
    kDataDepth = 5,               // feet, from the unit's own transducer
    kDataDepthOther = 6,          // feet
    kDataWaterDistance = 7,       // nautical miles, from the water speed
    kDataTypeCount = 8,
    kDataNone = tDataIdent::kNoDataType,
};

enum : u8 {
    kSpeedOverGround = 0,
    kSpeedWater = 1,
    kSpeedPitot = 2,
};

enum : u8 {
    kTemperatureWater = 0,
    kTemperatureOutside = 1,
    kTemperatureInside = 2,
    kTemperatureEngineRoom = 3,
};

// The type's texts in a language (UTF-8; "" for type 3's name and abbreviation, "---"
// for types outside the catalogue).
const char* DataTypeName(u32 language, u32 type);
const char* DataTypeAbbreviation(u32 language, u32 type);
const char* DataTypeDescription(u32 language, u32 type);
// The label of modifier m of a type; "" past the last one (types without modifiers have
// none, so their list is empty).
const char* DataModifierLabel(u32 language, u32 type, u32 modifier);
// How an item is called on screen: its modifier's label and its type's name (the
// description when the name is empty), "Water Temp", "Water Speed", "Depth".
tString DataItemLabel(u32 language, const tDataIdent& ident);

// Source classes: 0 the unit's own transducer, 1 its temperature sensor, 2 its own board
// (internal temperature, thermistor, voltage), 3 another device, 4 none.
enum : u32 {
    kSourceOwnTransducer = 0,
    kSourceOwnTemperature = 1,
    kSourceOwnBoard = 2,
    kSourceOtherDevice = 3,
    kSourceNone = 4,
};
u32 SourceClassOf(const tDataIdent& ident);
