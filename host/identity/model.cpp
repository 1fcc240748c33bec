#include "host/identity/model.h"

#include "host/startup/executable_name.h"
#include "kernel/random.h"
#include "kernel/trace.h"

#include <mutex>
#include <strings.h>

namespace {

// Invented model line. Feature bytes 0..4 stand for the sonar frequencies of the mask
// (50, 83, 200, 455 and 800 kHz in that order, see BuildFeatureMask); byte 5 is the demo
// feature. Rows are matched in order, so a name that another row's name begins with
// must come after that row.
//   name            value ch  range  features (50,83,200,455,800,demo)  variant serial cap flag2 down mode level flagA demo-refused further flagB ice-skipped serial variant
constexpr tModelRow kModelTable[kModelRowCount] = {
    {"Fishfinder",    0, 2, 1000, {1, 1, 1, 1, 1, 1}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 1, 0},
    {"FF210DX",       0, 2, 1000, {1, 0, 1, 1, 0, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 1, 1},
    {"FF210",         0, 2, 1000, {1, 0, 1, 0, 0, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 1, 0},
    {"FF140DX",       0, 1, 1000, {0, 0, 1, 1, 0, 0}, 0, 0, 1, 0, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 1},
    {"FF140",         0, 1, 1000, {0, 0, 1, 0, 0, 0}, 0, 0, 1, 0, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 0},
    {"FF120",         0, 1, 400,  {0, 0, 1, 0, 0, 0}, 0, 0, 1, 0, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 0, 0},
    {"FF110",         0, 1, 400,  {0, 0, 1, 0, 0, 0}, 0, 0, 1, 0, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 0, 1},
    {"FF220",         0, 2, 400,  {1, 0, 1, 0, 0, 0}, 0, 0, 1, 1, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 1, 0},
    {"FF230",         0, 2, 400,  {0, 1, 1, 0, 0, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 1},
    {"FF240",         0, 2, 1000, {1, 1, 1, 0, 0, 0}, 0, 0, 1, 0, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 1, 1},
    {"FF150",         0, 1, 1000, {0, 0, 1, 0, 1, 0}, 0, 0, 1, 1, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 1, 0},
    {"FF160",         0, 1, 400,  {0, 0, 1, 1, 1, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 0},
    {"FF250",         0, 2, 1000, {1, 1, 1, 1, 1, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 1, 1},
    {"FF130",         0, 1, 400,  {0, 1, 1, 0, 0, 0}, 0, 0, 1, 0, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 1, 1},
    {"FF260",         0, 2, 400,  {1, 1, 1, 1, 0, 0}, 0, 0, 1, 0, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 0},
    {"FF170",         0, 1, 1000, {0, 0, 1, 1, 1, 0}, 0, 0, 1, 0, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 0, 1},
    {"FFDEMO",        0, 1, 400,  {0, 0, 1, 0, 0, 1}, 0, 0, 1, 0, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 0, 0},
    // Capability 0: no page chooser (PAGES steps to the next group at once) and no
    // fish-finder functions.
    {"FF100",         0, 1, 400,  {0, 0, 1, 0, 0, 0}, 0, 0, 0, 0, 0, 1, 1, 1, 0, {0, 0}, 0, 0, 0, 0},
    // First further byte: the contrast feature (the adjust dialog's colour slider is
    // "Contrast", always shown and focused first).
    {"FF180",         0, 2, 1000, {1, 0, 1, 0, 0, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {1, 0}, 0, 0, 1, 0},
    // The down-looking sonar: the test page sets record 5's transducer words to 3 and 4.
    {"FF190",         0, 1, 1000, {0, 0, 1, 1, 0, 0}, 0, 0, 1, 0, 1, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 0},
    // MODE byte 0: the key test labels its Pages indicator "MODE".
    {"FF115",         0, 1, 400,  {0, 0, 1, 0, 0, 0}, 0, 0, 1, 0, 0, 0, 1, 1, 0, {0, 0}, 0, 0, 0, 0},
    // No sonar, and the special modes refuse demo mode.
    {"FF105",         0, 1, 400,  {0, 0, 1, 0, 0, 0}, 0, 0, 0, 0, 0, 1, 1, 1, 1, {0, 0}, 0, 0, 0, 0},
    // A serial option: the software information shows its serial line, and without the
    // serial flag port 0's test is off.
    {"FF270",         0, 2, 1000, {1, 0, 1, 0, 0, 0}, 0, 1, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 0, 0},
    {"FF280",         0, 2, 1000, {1, 0, 1, 0, 0, 0}, 0, 1, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 0, 1, 0},
    // The start-up wizard asks no ice-fishing question.
    {"FF290",         0, 2, 1000, {1, 0, 1, 0, 0, 0}, 0, 0, 1, 1, 0, 1, 2, 1, 0, {0, 0}, 0, 1, 1, 0},
};

// Answers of the queries; without a matching row they keep these defaults.
struct tModelState {
    bool selected = false;
    int rowIndex = -1;
    const tModelRow* row = nullptr;
    u32 optionLevel = 2;
};

constinit std::mutex gModelMutex; // host leaf lock: guards the selection only
constinit tModelState gModel;

void TraceChoice(const tModelRow* row, int index, const char* baseName) {
    if (row) {
        DbgPrintf("Model %s (row %d) for \"%s\"", row->name, index, baseName);
    } else {
        DbgPrintf("No model matches \"%s\": defaults used", baseName);
    }
}

// Matches baseName (the executable's when null) unless a model is chosen already and
// force is false; traces a new choice.
const tModelRow* Select(const char* baseName, bool force) {
    const tModelRow* row;
    int index;
    {
        std::lock_guard<std::mutex> lock(gModelMutex);
        if (gModel.selected && !force) return gModel.row;
        if (!baseName) baseName = GetExeFileName();
        gModel.rowIndex = MatchModelRow(baseName);
        gModel.row = gModel.rowIndex >= 0 ? &kModelTable[gModel.rowIndex] : nullptr;
        gModel.optionLevel = gModel.row ? gModel.row->optionLevel : 2;
        gModel.selected = true;
        row = gModel.row;
        index = gModel.rowIndex;
    }
    TraceChoice(row, index, baseName);
    return row;
}

const tModelRow* Selected() { return Select(nullptr, false); }

u32 BuildFeatureMask(const tModelRow* row) {
    if (!row || row->capability == 0) return 0;
    const u8* f = row->featureBytes;
    u32 mask = 0;
    if (f[0]) mask |= 1u << 1;
    if (f[1]) mask |= 1u << 2;
    if (f[2]) mask |= 1u << 0;
    if (f[3]) mask |= 1u << 3;
    if (f[4]) mask |= 1u << 4;
    return mask;
}

} // namespace

const tModelRow* GetModelTable() { return kModelTable; }

int MatchModelRow(const char* baseName) {
    if (!baseName) return -1;
    for (int i = 0; i < kModelRowCount; ++i) {
        const char* name = kModelTable[i].name;
        size_t n = 0;
        while (name[n]) ++n;
        if (::strncasecmp(baseName, name, n) == 0) return i;
    }
    return -1;
}

void SelectProductModel(const char* baseName) { (void)Select(baseName, true); }

const tModelRow* GetProductModelRow() { return Selected(); }

int GetProductModelIndex() {
    (void)Selected();
    std::lock_guard<std::mutex> lock(gModelMutex);
    return gModel.rowIndex;
}

u32 LoadProductFeatures() {
    const tModelRow* row = Selected();
    return row ? row->valueWord : 0;
}

u32 GetProductChannelCount() {
    const tModelRow* row = Selected();
    return row ? row->channelCount : 1;
}

u32 GetProductSonarVariant() {
    const tModelRow* row = Selected();
    return row ? row->sonarVariant : 0;
}

u32 GetProductSerialOption() {
    const tModelRow* row = Selected();
    return row ? row->serialOption : 0;
}

u32 GetProductOptionLevel() {
    (void)Selected();
    std::lock_guard<std::mutex> lock(gModelMutex);
    return gModel.optionLevel;
}

void SetProductOptionLevelDefault(u32 value) {
    const tModelRow* row = Selected();
    std::lock_guard<std::mutex> lock(gModelMutex);
    gModel.optionLevel = row ? row->optionLevel : value;
}

u8 GetProductFlagA() {
    const tModelRow* row = Selected();
    return row ? row->flagA : 0;
}

u8 GetProductFlagB() {
    const tModelRow* row = Selected();
    return row ? row->flagB : 0;
}

bool HasProductFeature(i32 n) {
    if (n < 0) return false;
    return (BuildFeatureMask(Selected()) >> (n % 32)) & 1u;
}

u16 GetProductMaxRange() {
    const tModelRow* row = Selected();
    return (row && row->capability) ? row->maxRange : 0;
}

bool IsSerialTestEnabled() {
    const tModelRow* row = Selected();
    return (row ? row->serialOption : 0) == 0 || (row && row->serialFlag);
}

u8 GetModelCapabilityByte(int which) {
    (void)which; // both capability bytes come from the row's one capability byte
    const tModelRow* row = Selected();
    return row ? row->capability : 1;
}

u8 GetProductVariantFlag() {
    const tModelRow* row = Selected();
    return row ? row->variantFlag : 0;
}

u8 GetProductFurtherByte(int which) {
    const tModelRow* row = Selected();
    return (row && which >= 0 && which < 2) ? row->furtherBytes[which] : 0;
}

bool HasProductContrastFeature() { return GetProductFurtherByte(0) != 0; }

bool HasProductDownLookingSonar() {
    const tModelRow* row = Selected();
    return row && row->downLooking != 0;
}

u8 GetProductModeKeyByte() {
    const tModelRow* row = Selected();
    return row ? row->modeKey : 1;
}

bool ProductRefusesDemo() {
    const tModelRow* row = Selected();
    return row && row->demoRefused != 0;
}

u8 GetProductFeatureByte(int index) {
    const tModelRow* row = Selected();
    return (row && index >= 0 && index < 6) ? row->featureBytes[index] : 0;
}

bool HasProductDemoFeature() { return GetProductFeatureByte(kDemoFeatureByte) != 0; }

bool ProductSkipsIceQuestion() {
    const tModelRow* row = Selected();
    return row && row->iceQuestionSkipped != 0;
}

void GetProductEthernetAddress(u8 address[6]) {
    // Locally administered, so it never clashes with a real adapter's address.
    address[0] = 0x02;
    address[1] = 0x46;
    address[2] = 0x46;
    u32 value = static_cast<u32>(GlobalRandom().Next());
    address[3] = static_cast<u8>(value);
    address[4] = static_cast<u8>(value >> 8);
    address[5] = static_cast<u8>(value >> 16);
}
