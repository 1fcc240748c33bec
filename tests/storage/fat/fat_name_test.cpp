// 8.3 conversion, aliases, long-name text, wildcards and labels.
#include "storage/fat/fat_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls the FAT layer's name functions directly, with no device or mounted volume behind them.
// Most tests walk a table of inputs and expected results, so a new case is usually one more row.
// The tests share no state and can run in any order. Short names come back as fixed fields of 11
// bytes, compared as strings with their padding blanks, while long names are first turned into
// UTF-16 units, which the pattern and comparison functions take as pointer and length.
std::string Short(const FatShortName& n) { return std::string(reinterpret_cast<const char*>(n.name), 11); }

// One row for FatConvertName. A null name11 means that just the kind is checked, as in the Invalid
// rows.
struct NameCase {
    const char* text;
    bool forCreate;
    tFatNameKind kind;
    const char* name11;
};

// A name as the long-name entries hold it (UTF-16 code units); empty when it does not
// convert.
std::u16string Utf16(const char* text) {
    // A text that needs more than 128 units makes the conversion return a negative count and so
    // yields an empty string, which a caller can't tell from an empty name.
    u16 units[128];
    const int n = FatUtf8ToUtf16(text, std::strlen(text), units, 128);
    return n < 0 ? std::u16string() : std::u16string(units, units + n);
}
// The pointer is good only while the string lives, so callers keep the string in a named variable
// and never pass a temporary.
const u16* Units(const std::u16string& s) { return reinterpret_cast<const u16*>(s.data()); }

TEST(FatName, ConvertsComponentsTo83) {
    // "12345678.123" fills both fields exactly and stays Short; one more letter in the base makes
    // "123456789.txt" Long, cut to eight. In "a.b.c" the last dot starts the extension, so the "b"
    // is dropped. Blanks inside a name are dropped too, giving LONGFILE. With forCreate false,
    // wildcards are accepted, and "*" gives the same field as "*.*".
    const NameCase cases[] = {
        {"README.TXT", true, tFatNameKind::Short, "README  TXT"},
        {"readme.txt", true, tFatNameKind::Short, "README  TXT"},
        {"a", true, tFatNameKind::Short, "A          "},
        {"abc.", true, tFatNameKind::Short, "ABC        "},
        {"12345678.123", true, tFatNameKind::Short, "12345678123"},
        {"123456789.txt", true, tFatNameKind::Long, "12345678TXT"},
        {"name.text", true, tFatNameKind::Long, "NAME    TEX"},
        {"Long file name.txt", true, tFatNameKind::Long, "LONGFILETXT"},
        {"a.b.c", true, tFatNameKind::Long, "A       C  "},
        {"AB  ", true, tFatNameKind::Short, "AB         "},
        {"Grüße.txt", true, tFatNameKind::Long, "GR__E   TXT"},
        {".", true, tFatNameKind::Dot, ".          "},
        {"..", false, tFatNameKind::DotDot, "..         "},
        {".. ", false, tFatNameKind::DotDot, "..         "},
        {"*", false, tFatNameKind::Short, "*       *  "},
        {"*.*", false, tFatNameKind::Short, "*       *  "},
        {"FILE?.TXT", false, tFatNameKind::Short, "FILE?   TXT"},
        {".txt", true, tFatNameKind::Long, "TXT        "},      // leading dots: a long name
        {".dotfile", false, tFatNameKind::Long, "DOTFILE    "},
        {"..config.bak", true, tFatNameKind::Long, "CONFIG  BAK"},
        {"...", true, tFatNameKind::Invalid, nullptr},
        {"A+B.BIN", true, tFatNameKind::Long, "A_B     BIN"},      // + , ; = [ ] not in an alias
        {"a[1],b;c=d.t+t", true, tFatNameKind::Long, "A_1__B_CT_T"},
        {"fish-\xF0\x9F\x90\x9F.bin", true, tFatNameKind::Long, "FISH-_  BIN"},
        {"   ", true, tFatNameKind::Invalid, nullptr},
        {"a*b", true, tFatNameKind::Invalid, nullptr},
        {"a?b", true, tFatNameKind::Invalid, nullptr},
        {"a:b", true, tFatNameKind::Invalid, nullptr},
        {"a\"b", true, tFatNameKind::Invalid, nullptr},
        {"a<b", true, tFatNameKind::Invalid, nullptr},
        {"a|b", true, tFatNameKind::Invalid, nullptr},
        {"a\x01" "b", true, tFatNameKind::Invalid, nullptr},
        {"bad\xC3", true, tFatNameKind::Invalid, nullptr},
    };
    for (const NameCase& c : cases) {
        // Names the input in a failure message, since the checks below would show just the kinds
        // or the 11 bytes.
        SCOPED_TRACE(c.text);
        FatShortName n = FatConvertName(c.text, std::strlen(c.text), c.forCreate);
        // The casts make a mismatch print as numbers.
        EXPECT_EQ(int(n.kind), int(c.kind));
        if (c.name11) {
            EXPECT_EQ(Short(n), c.name11);
        }
    }
}

TEST(FatName, NonAsciiNamesAreAlwaysLongAndLossy) {
    // strlen counts UTF-8 bytes, and É takes two of them, yet the alias gets a single underscore:
    // the replacement works per character, not per byte.
    FatShortName n = FatConvertName("É.TXT", std::strlen("É.TXT"), true);
    EXPECT_EQ(int(n.kind), int(tFatNameKind::Long));
    EXPECT_TRUE(n.lossy);
    EXPECT_EQ(Short(n), "_       TXT");
}

TEST(FatName, BareFormsOfNamesWithCharactersAnAliasMayNotHold) {
    // Looking up "A+B.BIN" also finds a bare 8.3 entry of that name (older writers made them).
    FatShortName n = FatConvertName("a+b.bin", 7, false);
    EXPECT_EQ(int(n.kind), int(tFatNameKind::Long));
    // ASSERT rather than EXPECT, because the next check reads bareForm, which has a meaning only
    // when this flag is set.
    ASSERT_TRUE(n.hasBareForm);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(n.bareForm), 11), "A+B     BIN");
    // No bare form in two cases: the base "a+b is long" has 11 characters and can't fit in eight,
    // and README.TXT is already a plain short name.
    EXPECT_FALSE(FatConvertName("a+b is long.bin", 15, false).hasBareForm);
    EXPECT_FALSE(FatConvertName("README.TXT", 10, false).hasBareForm);
}

TEST(FatName, UnpairedSurrogatesAreFound) {
    // 0xD83D is a high surrogate and 0xDC1F a low one. A valid pair is high then low, so the other
    // arrays break it by a letter in between, by the wrong order and by the end of the text.
    const u16 good[] = {'a', 0xD83D, 0xDC1F, 'b'};
    const u16 lone[] = {'a', 0xD83D, 'b'};
    const u16 reversed[] = {0xDC1F, 0xD83D};
    const u16 trailing[] = {'a', 0xD83D};
    EXPECT_FALSE(FatHasUnpairedSurrogate(good, 4));
    EXPECT_TRUE(FatHasUnpairedSurrogate(lone, 3));
    EXPECT_TRUE(FatHasUnpairedSurrogate(reversed, 2));
    EXPECT_TRUE(FatHasUnpairedSurrogate(trailing, 2));
}

// base8 and alias8 are blank-padded to eight characters, and n is the number put behind the tilde.
struct TailCase {
    const char* base8;
    u32 n;
    const char* alias8;
};

TEST(FatName, AliasTailsTakeTheFirstBlankOrTheEnd) {
    // The tail goes at the first blank, or further left when it would not fit. "ABCDEF" with 9
    // needs two places and just fits; with 10 it needs three, so the F gives way. 1000000 with its
    // tilde takes all eight places and nothing of the base is left.
    const TailCase cases[] = {
        {"LONGFILE", 1, "LONGFI~1"}, {"LONGFILE", 2, "LONGFI~2"}, {"LONGFILE", 10, "LONGF~10"},
        {"A       ", 1, "A~1     "}, {"AB      ", 123, "AB~123  "}, {"ABCDEF  ", 9, "ABCDEF~9"},
        {"ABCDEF  ", 10, "ABCDE~10"}, {"ABCDEFG ", 1, "ABCDEF~1"}, {"X       ", 1000000, "~1000000"},
    };
    for (const TailCase& c : cases) {
        u8 out[8];
        FatApplyTail(reinterpret_cast<const u8*>(c.base8), c.n, out);
        // out has no terminating zero, so the string is built with an explicit length of 8.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), c.alias8) << c.base8 << " " << c.n;
    }
}

TEST(FatName, Utf8AndUtf16RoundTrip) {
    const char* texts[] = {"plain.txt", "Grüße.txt", "日本語", "emoji 😀 name", ""};
    for (const char* t : texts) {
        u16 wide[300];
        int n = FatUtf8ToUtf16(t, std::strlen(t), wide, 300);
        // Zero is a good result here, since the last text is empty; a negative count means
        // failure.
        ASSERT_GE(n, 0) << t;
        char back[1000];
        ASSERT_GE(FatUtf16ToUtf8(wide, n, back, sizeof back), 0);
        // EXPECT_STREQ reads up to a zero, so this also relies on FatUtf16ToUtf8 ending its
        // output, even for the empty text.
        EXPECT_STREQ(back, t);
    }
    u16 wide[4];
    // "Grüße" is seven bytes but five UTF-16 units, one more than the buffer holds.
    EXPECT_EQ(FatUtf8ToUtf16("Grüße", std::strlen("Grüße"), wide, 4), -1); // does not fit
    // These two bytes would decode to U+0000, which UTF-8 allows only as a single byte.
    EXPECT_EQ(FatUtf8ToUtf16("\xC0\x80", 2, wide, 4), -1); // overlong form
    u16 pair[] = {0xD83D, 0xDE00};
    char out[8];
    // The pair is one code point, U+1F600, and becomes one four-byte sequence rather than three
    // bytes for each half. The returned count leaves out a terminator.
    EXPECT_EQ(FatUtf16ToUtf8(pair, 2, out, sizeof out), 4);
}

TEST(FatName, WildcardsMatchCaseInsensitively) {
    // "?" needs a character to stand for, so it doesn't match the empty name. "a*b*c" fails on
    // "aXXbYY" because nothing is left to match the final c.
    struct { const char* pattern; const char* name; bool match; } cases[] = {
        {"*", "anything.txt", true},     {"*.txt", "README.TXT", true},
        {"*.txt", "readme.doc", false},  {"read?e.*", "README.TXT", true},
        {"?", "", false},                {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},      {"*.slg", "Sonar Log 1.SLG", true},
        {"LONG*", "Long file name.txt", true},
    };
    for (auto& c : cases) {
        const std::u16string p = Utf16(c.pattern), n = Utf16(c.name);
        EXPECT_EQ(FatMatchPattern(Units(p), int(p.size()), Units(n), int(n.size())), c.match)
            << c.pattern << " " << c.name;
    }
}

// A volume holds one file per name whatever its case, in every script: "été.txt" is the
// file "ÉTÉ.TXT", as the card's other readers see it.
TEST(FatName, LongNamesCompareWithoutCaseBeyondAscii) {
    // Case is folded unit by unit without changing the length: ß is not expanded to SS, so "Grüße"
    // with five units and "GRÜSSE" with six stay different names.
    struct { const char* a; const char* b; bool same; } cases[] = {
        {"été.txt", "ÉTÉ.TXT", true},       {"Grüße", "GRÜSSE", false},
        {"Ωμέγα", "ΩΜΈΓΑ", true},           {"Привет.slg", "привет.SLG", true},
        {"Łódź", "łÓDŹ", true},             {"a.txt", "b.txt", false},
        {"ÿ", "ÿ", true},                   {"日本語", "日本語", true},
    };
    for (auto& c : cases) {
        const std::u16string a = Utf16(c.a), b = Utf16(c.b);
        const int al = int(a.size()), bl = int(b.size());
        EXPECT_EQ(FatSameLongName(Units(a), al, Units(b), bl), c.same) << c.a << " " << c.b;
        // No name in the table holds a wildcard, so the pattern matcher has to give the same
        // answer as the plain comparison.
        EXPECT_EQ(FatMatchPattern(Units(a), al, Units(b), bl), c.same) << c.a << " " << c.b;
    }
}

TEST(FatName, LabelTextIsCheckedAndPadded) {
    u8 label[11];
    ASSERT_TRUE(FatValidLabelText("zurudu", label));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(label), 11), "ZURUDU     ");
    // Exactly 11 characters, the full width of the label field; "TWELVE_CHARS" below is one too
    // long.
    EXPECT_TRUE(FatValidLabelText("A_^$~!#%&-{", label));
    EXPECT_TRUE(FatValidLabelText("}'`()@", label));
    EXPECT_FALSE(FatValidLabelText("TWELVE_CHARS", label));
    ASSERT_TRUE(FatValidLabelText("My card", label)); // a blank inside is kept
    EXPECT_EQ(std::string(reinterpret_cast<char*>(label), 11), "MY CARD    ");
    EXPECT_FALSE(FatValidLabelText(" CARD", label)); // but none in front
    EXPECT_FALSE(FatValidLabelText("A.B", label));
    EXPECT_FALSE(FatValidLabelText("A*", label));
}

} // namespace
