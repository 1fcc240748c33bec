/*
 * Checks how numbers become tString text and are read back: separators, rounding, clamping,
 * padding and byte units on the way out, stop characters and saturation on the way in. Separators
 * come from one current language shared by the whole process, so it must be set before a string is
 * formatted or parsed. Most tests walk a table of literal cases, some once per language under a
 * tLanguageScope. The last test changes the language while other threads read it, then returns it
 * to 0.
 */
#include "tests/lib/string_test_util.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace string_format_test {

namespace {

struct tFormatCase {
    const char* what;
    tString text;
    const char* english; // language 0: decimal '.', thousands ','
    const char* german;  // language 2: decimal ',', thousands '.'
};

// Formats every entry anew on each call. Scaled values clamp to 32 bits: 1e300 with two decimals
// stops at 2147483647 hundredths, shown as 21474836.47. The padded f64 width leaves out the
// decimal character, so -3.5 in width 4 gives five characters, with zero fill placed after the
// sign. Fitted output shares its digits between both sides: 12.345 in three digits is 12.3. A
// minus sign uses one place, so -500 clamps to -99.
std::vector<tFormatCase> FormatCases() {
    const f64 nan = std::numeric_limits<f64>::quiet_NaN();
    return {
        {"i32 sep", tString(i32(1234567), true), "1,234,567", "1.234.567"},
        {"i32 nosep", tString(i32(1234567), false), "1234567", "1234567"},
        {"i32 min sep", tString(std::numeric_limits<i32>::min(), true), "-2,147,483,648", "-2.147.483.648"},
        {"i16 sep", tString(i16(-32768), true), "-32,768", "-32.768"},
        {"i16 small", tString(i16(999), true), "999", "999"},
        {"zero", tString(i32(0), true), "0", "0"},
        {"u16", tString::FromU16(65535, true), "65,535", "65.535"},
        {"u32", tString::FromU32(4294967295u, true), "4,294,967,295", "4.294.967.295"},
        {"pi 2", tString(3.14159, 2), "3.14", "3,14"},
        {"float", tString(2.5f, 1), "2.5", "2,5"},
        {"half up", tString(0.125, 2), "0.13", "0,13"},
        {"half away", tString(-0.125, 2), "-0.13", "-0,13"},
        {"tiny negative", tString(-0.004, 2), "-0.00", "-0,00"},
        {"no decimals", tString(2.5, 0), "3", "3"},
        {"huge clamps", tString(1e300, 2), "21474836.47", "21474836,47"},
        {"-huge clamps", tString(-1e300, 0), "-2147483647", "-2147483647"},
        {"nan", tString(nan, 1), "0.0", "0,0"},
        {"padded i32", tString(i32(-5), i16(4), '0'), "-005", "-005"},
        {"padded blank", tString(i32(-5), i16(4), ' '), "  -5", "  -5"},
        {"padded u32", tString(u32(42), i16(5), '0'), "00042", "00042"},
        {"padded wide", tString(i32(123456), i16(3), '0'), "123456", "123456"},
        {"padded f64", tString(-3.5, 4, i16(1), ' '), " -3.5", " -3,5"},
        {"padded f64 zero", tString(-3.5, 4, i16(1), '0'), "-03.5", "-03,5"},
        {"fitted", tString(12.345, i16(3), i16(2)), "12.3", "12,3"},
        {"fitted small", tString(1.234, i16(3), i16(2)), "1.23", "1,23"},
        {"fitted clamp", tString(123456.0, i16(3), i16(1)), "999", "999"},
        {"fitted min", tString(-500.0, i16(3), i16(0)), "-99", "-99"},
        {"fitted no digits", tString(5.0, i16(0), i16(2)), "0.00", "0,00"},
        {"auto <1", tString::FormatAuto(0.456, false), "0.46", "0,46"},
        {"auto <100", tString::FormatAuto(42.25, false), "42.3", "42,3"},
        {"auto <1000", tString::FormatAuto(512.4, false), "512", "512"},
        {"auto big", tString::FormatAuto(123456.0, false), "99999", "99999"},
        {"auto whole", tString::FormatAuto(0.456, true), "0", "0"},
    };
}

TEST(StringFormat, NumbersInTwoLanguages) {
    for (u32 language : {0u, 2u}) {
        // Must come before FormatCases(), because separators are written while a string is built,
        // not when it is compared.
        tLanguageScope scope(language);
        auto cases = FormatCases(); // built under the language
        for (const auto& c : cases) EXPECT_EQ(Utf8(c.text), language == 0 ? c.english : c.german) << c.what;
    }
}

// A larger unit starts above its size, not at it: 1048576 is still 1,024KB and 1048577 is 1MB.
// Trailing zero decimals are dropped, and the largest i64 clamps to 2,147,483,647MB. No language
// is selected here, so English separators must already be in force.
TEST(StringFormat, ByteCounts) {
    const tString mb("MB"), kb("KB"), b("B");
    struct tCase {
        i64 count;
        const char* text;
    } cases[] = {{512, "512B"},      {1024, "1,024B"},   {1536, "1.5KB"},      {2048, "2KB"},
                 {1048577, "1MB"},   {0, "0B"},          {-5, "-5B"},          {1126, "1.1KB"},
                 {10342, "10.1KB"},  {10240, "10KB"},    {1048576, "1,024KB"}, {1073741824, "1,024MB"},
                 {1058013, "1.01MB"}, {std::numeric_limits<i64>::max(), "2,147,483,647MB"}};
    for (const auto& c : cases) EXPECT_EQ(Utf8(tString::FormatByteCount(c.count, mb, kb, b)), c.text) << c.count;
}

// Unlike FormatByteCount, this form has no 32-bit clamp: the largest i64 rounds up to 2^43
// megabytes, 8796093022208MB. Negative counts stay in bytes whatever their size. Two decimals are
// kept below 10, one below 100 and none from there.
TEST(StringFormat, ByteSizesWithoutSeparatorsInTheLanguagesDecimalStyle) {
    const tString mb("MB"), kb("KB"), b(" bytes");
    // Another language with a decimal comma, at a different index from the 2 used elsewhere.
    constexpr u32 kDeutsch = 4;
    struct tCase {
        i64 count;
        const char* english;
        const char* deutsch;
    } cases[] = {
        {512, "512 bytes", "512 bytes"},
        {1024, "1024 bytes", "1024 bytes"},
        {1025, "1KB", "1KB"},
        {1536, "1.5KB", "1,5KB"},
        {1126, "1.1KB", "1,1KB"},     // 1.0996: two decimals, rounded
        {1034, "1.01KB", "1,01KB"},
        {10342, "10.1KB", "10,1KB"},  // one decimal from 10
        {10240, "10KB", "10KB"},
        {102348, "99.9KB", "99,9KB"},
        {102380, "100KB", "100KB"},   // 99.98 rounds up to a whole 100.0
        {614400, "600KB", "600KB"},
        {615936, "602KB", "602KB"},   // 601.5 rounds half up
        {1048576, "1024KB", "1024KB"},
        {1048577, "1MB", "1MB"},
        {3 * 1048576 / 2, "1.5MB", "1,5MB"},
        {i64(3) << 30, "3072MB", "3072MB"},
        {0, "0 bytes", "0 bytes"},
        {-5, "-5 bytes", "-5 bytes"},
        {-1048577, "-1048577 bytes", "-1048577 bytes"},
        {std::numeric_limits<i64>::max(), "8796093022208MB", "8796093022208MB"},
        {std::numeric_limits<i64>::min(), "-9223372036854775808 bytes", "-9223372036854775808 bytes"},
    };
    for (u32 language : {0u, kDeutsch}) {
        tLanguageScope scope(language);
        for (const auto& c : cases) {
            // Prefilled so that a result appended to old content, or not written, fails the
            // comparison.
            tString out("stale");
            tString::FormatByteSize(out, c.count, mb, kb, b);
            EXPECT_EQ(Utf8(out), language == 0 ? c.english : c.deutsch) << c.count;
        }
    }
}

TEST(StringParse, IntegersInTwoLanguages) {
    // The language's thousands character is skipped, while its decimal character ends the scan:
    // -1,234 is -1234 in English but -1 in German. Values beyond 32 bits saturate at the nearer
    // limit, and text without a leading number gives 0.
    struct tCase {
        const char* text;
        i32 english;
        i32 german;
    } cases[] = {
        {"  -1,234", -1234, -1},     {"12a34", 12, 12},          {"1.234.567", 1, 1234567},
        {"+42", 42, 42},             {"", 0, 0},                 {"abc", 0, 0},
        {"99999999999999", 2147483647, 2147483647},              {"-99999999999999", -2147483647 - 1, -2147483647 - 1},
        {"2147483648", 2147483647, 2147483647},                  {"-2147483648", -2147483647 - 1, -2147483647 - 1},
        {"3000000000", 2147483647, 2147483647},                  {"123456789012345", 2147483647, 2147483647},
        {"007", 7, 7},               {"5-", 5, 5},
    };
    for (u32 language : {0u, 2u}) {
        tLanguageScope scope(language);
        for (const auto& c : cases) EXPECT_EQ(tString(c.text).ToInt(), language == 0 ? c.english : c.german) << c.text;
    }
    // A character with a high byte stops the scan.
    EXPECT_EQ((tString("12") + Chars({0x0131}) + tString("3")).ToInt(), 12);
}

// The language plays no part here, unlike in ToInt: the first comma or point is the decimal
// character and a second one ends the number, so 1.2.3 reads as 1.2. Blanks may also follow the
// sign.
TEST(StringParse, FloatsAcceptBothDecimalCharacters) {
    struct tCase {
        const char* text;
        f32 value;
    } cases[] = {{"3,5", 3.5f},  {"3.5", 3.5f},   {"1.2.3", 1.2f},   {" -3.5", -3.5f}, {"-3.5", -3.5f},
                 {"  - 2", -2.0f}, {".25", 0.25f}, {"12x", 12.0f},   {"", 0.0f},       {"+7", 7.0f},
                 {"9999999999999999999999999", 1e25f}};
    for (u32 language : {0u, 2u}) {
        tLanguageScope scope(language);
        for (const auto& c : cases) EXPECT_FLOAT_EQ(tString(c.text).ToFloat(), c.value) << c.text;
    }
}

TEST(StringParse, PaddedOutputReadsBack) {
    for (u32 language : {0u, 2u}) {
        tLanguageScope scope(language);
        // Each value is exact at two decimals, so rounding loses nothing. With zero fill, -0.25
        // becomes -00000.25 in English, and ToFloat must read past the fill.
        for (f64 v : {-3.5, 3.5, -0.25, 12.75, -1234.5}) {
            for (char fill : {' ', '0'}) {
                tString s(v, 8, i16(2), fill);
                EXPECT_FLOAT_EQ(s.ToFloat(), static_cast<f32>(v)) << Utf8(s);
            }
        }
        tString padded(i32(-42), i16(6), '0');
        EXPECT_EQ(padded.ToInt(), -42);
    }
}

TEST(StringFormat, WidePaddingStopsAtTheLengthLimit) {
    tString wide(i32(-5), i16(32767), '0');
    // Fatal on mismatch, since the CharAt calls below rely on this length. They show that the fill
    // gives way, not the sign or digit.
    ASSERT_EQ(wide.Length(), tString::kMaxLength);
    EXPECT_EQ(wide.CharAt(0), '-');
    EXPECT_EQ(wide.CharAt(tString::kMaxLength - 1), '5');
    tString fixed(2.5, 32767, i16(2), ' ');
    EXPECT_EQ(fixed.Length(), tString::kMaxLength);
    EXPECT_EQ(tString(u32(7), i16(-3), ' ').Length(), 1);
}

TEST(StringFormat, AppendIntGrowsAndCounts) {
    tString s("n=");
    // The result counts the characters added, a sign and ten digits, not the whole length of 13.
    EXPECT_EQ(s.AppendInt(-2147483647 - 1), 11);
    EXPECT_EQ(Utf8(s), "n=-2147483648");
    tString t;
    EXPECT_EQ(t.AppendInt(0), 1);
    EXPECT_EQ(Utf8(t), "0");
    for (i32 v : {1, -1, 9, 10, 99, 100, -999, 1000, 99999, -100000, 999999999, 1000000000, 2147483647}) {
        tString u("x");
        u.AppendInt(v);
        EXPECT_EQ(Utf8(u), "x" + std::to_string(v));
    }
}

} // namespace

namespace {

TEST(StringLanguage, ReadFromAnyThreadWhileItChanges) {
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        for (u32 i = 0; !stop.load(); ++i) SetCurrentLanguage(i % kLanguageCount);
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([] {
            // (Strings are not built here: the heap is only shared between threads
            // once the kernel runs.)
            for (int i = 0; i < 20000; ++i) {
                char d = CurrentDecimalChar();
                // The language may change between these two calls, so both characters can even be
                // the same; each is therefore checked on its own.
                char t = CurrentThousandsChar();
                ASSERT_TRUE(d == '.' || d == ',');
                ASSERT_TRUE(t == '.' || t == ',');
                ASSERT_LT(GetCurrentLanguage(), kLanguageCount);
            }
        });
    }
    // Readers are joined before stop is set, so the setter keeps changing the language as long as
    // they read.
    for (auto& r : readers) r.join();
    stop = true;
    setter.join();
    // The setter ends on an arbitrary language, while ByteCounts selects none and expects English
    // separators.
    SetCurrentLanguage(0);
    SetCurrentLanguage(99); // outside the table: English
    EXPECT_EQ(GetCurrentLanguage(), 0u);
}

} // namespace

} // namespace string_format_test
