// The rows the model switches off: the sonar rows (1000..1028) without sonar, "Frequency"
// (1001) with fewer than two frequencies, "Split flasher" (1006) with one channel. Every
// row of the model table.
#include "host/identity/model.h"
#include "windows/menus/menu_row_switch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct tModelSwitch {
    const char* model;
    bool sonar;        // rows 1000..1028 other than the two below
    bool frequency;    // 1001
    bool splitFlasher; // 1006
};

// From the model table: frequencies and channels of each row.
constexpr tModelSwitch kModels[kModelRowCount] = {
    {"Fishfinder", true, true, true},  // 5 frequencies, 2 channels
    {"FF210DX", true, true, true},     // 3, 2
    {"FF210", true, true, true},       // 2, 2
    {"FF140DX", true, true, false},    // 2, 1
    {"FF140", true, false, false},     // 1, 1
    {"FF120", true, false, false},     // 1, 1
    {"FF110", true, false, false},     // 1, 1
    {"FF220", true, true, true},       // 2, 2
    {"FF230", true, true, true},       // 2, 2
    {"FF240", true, true, true},       // 3, 2
    {"FF150", true, true, false},      // 2, 1
    {"FF160", true, true, false},      // 3, 1
    {"FF250", true, true, true},       // 5, 2
    {"FF130", true, true, false},      // 2, 1
    {"FF260", true, true, true},       // 4, 2
    {"FF170", true, true, false},      // 3, 1
    {"FFDEMO", true, false, false},    // 1, 1
    {"FF100", false, false, false},    // no sonar
    {"FF180", true, true, true},       // 2, 2
    {"FF190", true, true, false},      // 2, 1
    {"FF115", true, false, false},     // 1, 1
    {"FF105", false, false, false},    // no sonar
    {"FF270", true, true, true},       // 2, 2
    {"FF280", true, true, true},       // 2, 2
    {"FF290", true, true, true},       // 2, 2
};

class MenuRowSwitchTest : public ::testing::Test {
protected:
    // Back to the executable's own (unmatched) model.
    void TearDown() override { SelectProductModel(); }
};

TEST_F(MenuRowSwitchTest, EachModelRowSwitchesTheSonarRows) {
    for (const tModelSwitch& m : kModels) {
        SelectProductModel(m.model);
        ASSERT_STREQ(GetProductModelRow()->name, m.model);
        for (u32 type : {1000u, 1002u, 1003u, 1005u, 1018u, 1022u, 1028u})
            EXPECT_EQ(MenuRowSwitchedOn(type), m.sonar) << m.model << " row " << type;
        EXPECT_EQ(MenuRowSwitchedOn(kFrequencyMenuRow), m.frequency) << m.model;
        EXPECT_EQ(MenuRowSwitchedOn(kSplitFlasherMenuRow), m.splitFlasher) << m.model;
        // Rows outside the sonar's stay on.
        for (u32 type : {999u, 1029u, 44u, 2001u}) EXPECT_TRUE(MenuRowSwitchedOn(type)) << m.model << " row " << type;
    }
}

} // namespace
