// Model identity of the emulated unit.
//
// The model follows from the executable's base name (see host/startup/executable_name.h): the
// first row of the model table whose name is a prefix of it, compared without regard to
// case, is the emulated model. Its values answer the feature queries below; without a
// matching row every query gives the defaults named at each function.
#pragma once

#include "kernel/types.h"

inline constexpr int kModelRowCount = 25;

// Feature byte whose value switches the sonar's built-in demo scene on at start.
inline constexpr int kDemoFeatureByte = 5;

struct tModelRow {
    const char* name;
    u32 valueWord;       // returned by LoadProductFeatures
    u32 channelCount;    // sonar channels, 1 or 2
    u16 maxRange;        // depth-range limit, 400 or 1000
    u8 featureBytes[6];  // 0..4 build the feature mask; 5 is the demo feature
    u32 sonarVariant;
    u32 serialOption;
    u8 capability;       // copied into both capability bytes
    u8 secondFlag;
    u8 downLooking;      // the down-looking sonar feature
    u8 modeKey;          // the key test's MODE key: 0 shows "MODE"
    u32 optionLevel;     // 1 or 2
    u8 flagA;
    u8 demoRefused;      // the demo start mode acts as a normal start
    u8 furtherBytes[2];
    u8 flagB;
    u8 iceQuestionSkipped; // the start-up wizard does not ask about ice fishing
    u8 serialFlag;
    u8 variantFlag;
};

// The built-in table, kModelRowCount rows; row 0 is the default model, under whose name
// the emulator executable is built.
const tModelRow* GetModelTable();

// Index of the first row whose name is a case-insensitive prefix of baseName, or -1.
int MatchModelRow(const char* baseName);

// Matches the model again against the given base name (null: the executable's) and
// traces the choice. The queries below do this by themselves on first use.
void SelectProductModel(const char* baseName = nullptr);

// The matched row, or null when no row matches.
const tModelRow* GetProductModelRow();
int GetProductModelIndex();

u32 LoadProductFeatures();            // the row's value word; 0 without a match
u32 GetProductChannelCount();         // 1 without a match
u32 GetProductSonarVariant();         // 0 without a match
u32 GetProductSerialOption();         // 0 without a match
u32 GetProductOptionLevel();          // 2 without a match
void SetProductOptionLevelDefault(u32 value);
u8 GetProductFlagA();                 // 0 without a match
u8 GetProductFlagB();                 // 0 without a match
bool HasProductFeature(i32 n);        // false for n < 0; bit n % 32 of the feature mask
u16 GetProductMaxRange();             // 0 without a match
bool IsSerialTestEnabled();

// The two capability bytes (both 1 without a match), the variant flag, the two further
// bytes and the demo feature of the row.
u8 GetModelCapabilityByte(int which); // which: 0 first, 1 second
u8 GetProductVariantFlag();
u8 GetProductFurtherByte(int which);  // which: 0 or 1
// The contrast feature: the first further byte set.
bool HasProductContrastFeature();
// The down-looking sonar feature (false without a match).
bool HasProductDownLookingSonar();
// The key test's MODE key byte (1 without a match).
u8 GetProductModeKeyByte();
// The model refuses the demo start mode (false without a match).
bool ProductRefusesDemo();
u8 GetProductFeatureByte(int index);  // 0..5; 0 without a match or out of range
bool HasProductDemoFeature();
// The start-up wizard leaves out its ice-fishing question (false without a match).
bool ProductSkipsIceQuestion();

// Ethernet address of the emulated board: a fixed locally administered prefix, then the
// low, middle and high byte of one draw of the global random generator.
void GetProductEthernetAddress(u8 address[6]);
