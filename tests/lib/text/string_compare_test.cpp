/*
 * Checks the orderings of strings: by character code, by collation with or without accents, by
 * natural order with digit runs taken as numbers, and descending with blanks skipped. The first
 * tests fix chosen results for each of them, including the sign when the arguments change places.
 * The last test then runs all of the string comparators over one pool of random strings and checks
 * the rules that sorting depends on. In that test every result has to be -1, 0 or 1.
 */
#include "tests/lib/string_test_util.h"

#include "lib/text/text_tables.h"

#include <random>
#include <vector>

namespace string_compare_test {

namespace {

const u16 kAUmlaut = 0x00C4;
const u16 kAGrave = 0x00C0;

// With false as the second argument, accented and plain letters are equal; with true, the accent
// decides, and the plain letter comes first. Case makes no difference in either mode.
TEST(StringCollate, PrimaryIgnoresAccentsSecondarySeesThem) {
    tString a("a"), umlaut{kAUmlaut}, grave{kAGrave}, upper("A");
    EXPECT_EQ(umlaut.CollateCompare(a, false), 0);
    EXPECT_EQ(upper.CollateCompare(a, false), 0);
    EXPECT_EQ(umlaut.CollateCompare(a, true), 1);
    EXPECT_EQ(a.CollateCompare(umlaut, true), -1);
    EXPECT_EQ(upper.CollateCompare(a, true), 0); // case-blind
    EXPECT_EQ(grave.CollateCompare(umlaut, true), -1);
    EXPECT_EQ(tString("ab").CollateCompare(tString("a"), false), 1);
    EXPECT_EQ(tString("a").CollateCompare(tString("ab"), false), -1);
    EXPECT_EQ(tString("ab").CollateCompare(tString("ac"), false, 1), 0); // only n characters
    // The limit also hides a difference in length: within the first two characters "abc" and "ab"
    // are the same.
    EXPECT_EQ(tString("abc").CollateCompare(tString("ab"), false, 2), 0);
}

TEST(StringCompare, CodeOrderAndEquality) {
    EXPECT_TRUE(tString("abc") == tString("abc"));
    EXPECT_TRUE(tString("abc") != tString("abd"));
    EXPECT_TRUE(tString("ab") < tString("abc"));
    EXPECT_TRUE(tString("B") < tString("a"));
    // U+0100 has the low byte 00 and U+00FF has FF, so comparing low bytes first would turn this
    // result round.
    EXPECT_TRUE(Chars({0x0100}) > Chars({0x00FF})); // high byte first
    EXPECT_TRUE(tString("x") >= tString("x"));
    EXPECT_TRUE(tString() <= tString());
    EXPECT_EQ(tString().CompareCodes(tString("a")), -1);
}

// A run of digits compares by its value, so 9 comes before 10, and leading zeros do not count: 007
// equals 7. Letters compare without case, a digit sorts after a letter, and a string that ends
// first comes first. The 20-digit numbers are too large for 64 bits, so a run cannot simply be
// converted to an integer.
TEST(StringNaturalOrder, Samples) {
    struct tCase {
        const char* a;
        const char* b;
        i32 result;
    } cases[] = {
        {"file9", "file10", -1},  {"file10", "file9", 1},   {"file007", "file7", 0},  {"file000", "file0", 0},
        {"a", "B", -1},           {"abc", "ABC", 0},        {"x1y2", "x1y10", -1},    {"x", "x1", -1},
        {"1", "a", 1},            {"", "", 0},              {"", "a", -1},            {"z100", "z0100", 0},
        {"track 2 b", "track 2 a", 1}, {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tString(c.a).Compare(tString(c.b)), c.result) << c.a << " vs " << c.b;
        // The swapped call must give the opposite sign, which would catch a comparator that treats
        // its two sides differently.
        EXPECT_EQ(tString(c.b).Compare(tString(c.a)), -c.result) << c.b << " vs " << c.a;
    }
}

// Letters sort in descending order, so "a" comes after "b". A string that runs out still comes
// first: "a " is ahead of "ab", because its trailing blank is skipped and nothing follows.
TEST(StringCompareIgnoringSpace, DescendingAndBlind) {
    EXPECT_EQ(tString(" a b").CompareIgnoringSpace(tString("ab")), 0);
    EXPECT_EQ(tString("a").CompareIgnoringSpace(tString("b")), 1); // descending
    EXPECT_EQ(tString("b").CompareIgnoringSpace(tString("a")), -1);
    EXPECT_EQ(tString("ab").CompareIgnoringSpace(tString("a ")), 1);
    EXPECT_EQ(tString("a\t").CompareIgnoringSpace(tString("ab")), -1);
    // With equal strings the first word decides, larger values first. The words compare as
    // unsigned numbers: taken as signed, 0x80000000 would be below 1 and the last result would be
    // 1.
    tStringPair x, y;
    x.first = tString("same");
    y.first = tString("same");
    x.firstWord = 1;
    y.firstWord = 2;
    EXPECT_EQ(CompareStringPairs(x, y), 1);
    EXPECT_EQ(CompareStringPairs(y, x), -1);
    x.firstWord = 0x80000000u;
    y.firstWord = 1;
    EXPECT_EQ(CompareStringPairs(x, y), -1); // a sign, never an overflowing difference
}

// Strings of 0 to 6 characters from a small pool, so that equal beginnings are frequent. The pool
// mixes letter cases, digits, blanks, accented letters, other scripts and the extreme codes 0 and
// 0xFFFF.
tString RandomString(std::mt19937& rng) {
    static const u16 pool[] = {'a', 'A', 'b', 'z', '0', '1', '9', ' ', '-', 0xC4, 0xE4, 0xC0, 0x3B1, 0x430, 0x4E00, 0x0001, 0xFFFF, 0};
    tString s;
    i32 n = static_cast<i32>(rng() % 7);
    for (i32 i = 0; i < n; ++i) s.Append(pool[rng() % (sizeof pool / sizeof pool[0])]);
    return s;
}

TEST(StringComparators, AntisymmetricAndTransitiveOnRandomStrings) {
    // The fixed seed gives the same strings on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    using tCmp = i32 (*)(const tString&, const tString&);
    // The lambdas capture nothing and so convert to plain function pointers, which lets one loop
    // run them all.
    const std::pair<const char*, tCmp> comparators[] = {
        {"codes", [](const tString& a, const tString& b) { return a.CompareCodes(b); }},
        {"primary", [](const tString& a, const tString& b) { return a.CollateCompare(b, false); }},
        {"secondary", [](const tString& a, const tString& b) { return a.CollateCompare(b, true); }},
        {"natural", [](const tString& a, const tString& b) { return a.Compare(b); }},
        {"ignoring space", [](const tString& a, const tString& b) { return a.CompareIgnoringSpace(b); }},
    };
    std::vector<tString> pool;
    for (int i = 0; i < 60; ++i) pool.push_back(RandomString(rng));
    for (const auto& [name, cmp] : comparators) {
        for (const auto& a : pool) {
            for (const auto& b : pool) {
                i32 ab = cmp(a, b);
                ASSERT_TRUE(ab >= -1 && ab <= 1) << name;
                // When a and b are the same string this also demands 0, since no other result
                // equals its own negative.
                ASSERT_EQ(ab, -cmp(b, a)) << name << ": " << Utf8(a) << " / " << Utf8(b);
                for (const auto& c : pool) {
                    // If a is not after b and b is not after c, then a must not be after c. Using
                    // <= and not < includes ties: equality has to carry over as well, or sorting
                    // could give different orders for the same strings. Sixty strings make 216000
                    // triples for each comparator.
                    if (ab <= 0 && cmp(b, c) <= 0) {
                        ASSERT_LE(cmp(a, c), 0) << name;
                    }
                }
            }
        }
    }
}

} // namespace

} // namespace string_compare_test
