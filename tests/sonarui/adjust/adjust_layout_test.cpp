// The adjust dialog's value texts and its size per slider count.
#include "sonarui/adjust/adjust_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const tString& s) {
    char buffer[64];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

TEST(AdjustLayout, ValueTexts) {
    struct tCase {
        tString text;
        const char* expected;
    } cases[] = {
        {AdjustOffsetLabel(-5), "-5%"},  {AdjustOffsetLabel(0), "+0%"},
        {AdjustOffsetLabel(7), "+7%"},   {AdjustOffsetLabel(-40), "-40%"},
        {AdjustPercentLabel(0), "0%"},   {AdjustPercentLabel(100), "100%"},
        {AdjustColourLabel(25), "50%"},  {AdjustColourLabel(0), "0%"},
        {AdjustColourLabel(50), "100%"}, {AdjustColourLabel(1), "2%"},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(Text(c.text), c.expected);
}

// One row per slider: the sensitivity slider always, the colour slider with record 26's
// first byte or the contrast feature.
TEST(AdjustLayout, SlidersAndHeight) {
    EXPECT_EQ(AdjustSliderCount(false, false), 1u);
    EXPECT_EQ(AdjustSliderCount(true, false), 2u);
    EXPECT_EQ(AdjustSliderCount(false, true), 2u);
    EXPECT_EQ(AdjustSliderCount(true, true), 2u);
    // Title 25 + margin 5, button row 44 + 5, a row 24 + 5 each, two margins.
    EXPECT_EQ(AdjustWindowHeight(1), 118);
    EXPECT_EQ(AdjustWindowHeight(2), 147);
}

} // namespace
