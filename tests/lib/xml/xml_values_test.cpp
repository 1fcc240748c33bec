// The value rules of the description files: decimal, boolean and range-limited fields.
#include <gtest/gtest.h>

#include "lib/xml/decimal_value.h"

namespace {

TEST(XmlValuesTest, Decimal) {
    struct Case {
        const char* text;
        i32 value;
    };
    const Case cases[] = {
        {"42", 42},          {"  -17abc", -17},     {"+5", 5},       {"", 0},
        {"abc", 0},          {"- 3", 0},            {"\t 7 8", 7},   {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},          {"-2147483648", -2147483647 - 1},
        {"0x10", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDecimalValue(c.text), c.value) << c.text;
    EXPECT_EQ(ParseDecimalValue(nullptr), 0);
}

TEST(XmlValuesTest, BooleanAndLimits) {
    struct Case {
        const char* text;
        u8 value;
    };
    const Case cases[] = {{"false", 0}, {"FALSE", 0}, {"FaLsE", 0}, {"true", 1}, {"0", 1},
                          {"no", 1},    {"", 1},      {"false ", 1}, {"fals", 1}, {" false", 1}};
    for (const Case& c : cases) EXPECT_EQ(ParseBooleanValue(c.text), c.value) << c.text;

    i32 field = 50;
    EXPECT_TRUE(StoreWithinLimit(100, 100, &field));
    EXPECT_EQ(field, 100);
    EXPECT_FALSE(StoreWithinLimit(101, 100, &field));
    EXPECT_FALSE(StoreWithinLimit(-1, 100, &field));
    EXPECT_FALSE(StoreWithinLimit(2, 1, &field));
    EXPECT_EQ(field, 100);
    EXPECT_TRUE(StoreWithinLimit(0, 1, &field));
    EXPECT_EQ(field, 0);
}

} // namespace
