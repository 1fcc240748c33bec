#include "tests/lib/string_test_util.h"

#include "lib/settings/packed_options.h"
#include "lib/text/string_utf8.h"

#include <iconv.h>

#include <vector>

namespace string_utf8_test {

namespace {

// UTF-8 of one BMP character according to glibc iconv; empty when iconv refuses it.
std::string IconvUtf8(iconv_t cd, u16 c) {
    char in[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<size_t>(op - out));
}

TEST(StringUtf8, EveryBmpCharacterMatchesIconvAndRoundTrips) {
    iconv_t cd = iconv_open("UTF-8", "UCS-2BE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    for (u32 c = 1; c < 0x10000; ++c) {
        tString s{static_cast<u16>(c)};
        std::string ours = Utf8(s);
        // The unit's own forms: 0x7F and 0x7FF one size up, 0xFFFF not written.
        if (c == 0x7F) {
            EXPECT_EQ(ours, "\xC1\xBF");
        } else if (c == 0x7FF) {
            EXPECT_EQ(ours, "\xE0\x9F\xBF");
        } else if (c == 0xFFFF) {
            EXPECT_EQ(ours, "");
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            EXPECT_EQ(ours.size(), 3u); // iconv refuses lone surrogates; we keep them
        } else {
            std::string ref = IconvUtf8(cd, static_cast<u16>(c));
            ASSERT_EQ(ours, ref) << std::hex << c;
            ++compared;
        }
        tString back(ours.c_str());
        ASSERT_EQ(back.Length(), 1) << std::hex << c;
        ASSERT_EQ(back.CharAt(0), c) << std::hex << c;
    }
    iconv_close(cd);
    EXPECT_GT(compared, 60000);
}

TEST(StringUtf8, DecoderAcceptsAnythingWithinTheByteCount) {
    struct tCase {
        const char* bytes;
        int length;
        std::vector<u16> chars;
    };
    const std::vector<tCase> cases = {
        {"\xC0\x80", 2, {0x0000}},                 // overlong NUL: decoded, then dropped as trailing
        {"a\xC1\xBF", 3, {'a', 0x7F}},             // the unit's form of 0x7F
        {"\xE0\x81\x81", 3, {0x41}},               // overlong forms decode to their value
        {"\xF0\x9F\x98\x80", 4, {0xD83D, 0xDE00}}, // U+1F600: a surrogate pair
        {"\xF0\x80\x81\x81", 4, {0x41}},         // overlong four-byte form: its value
        {"\xF4\x90\x80\x80", 4, {0xFFFD}},       // beyond U+10FFFF: the replacement character
        {"\x80x", 2, {0x80, 'x'}},                 // lone continuation byte
        {"\xFF\xF8", 2, {0xFF, 0xF8}},             // bytes that never start a sequence
        {"\xE4\xB8", 2, {0x4E00 >> 6 << 6}},       // cut sequence: what is there
        {"ab\xE4\xB8\x80zz", 4, {'a', 'b', 0x4E00 >> 6 << 6}},
    };
    for (const auto& c : cases) {
        tString s(c.bytes, c.length);
        std::vector<u16> got;
        for (i32 i = 0; i < s.Length(); ++i) got.push_back(s.CharAt(i));
        std::vector<u16> want = c.chars;
        while (!want.empty() && want.back() == 0) want.pop_back();
        EXPECT_EQ(got, want) << c.bytes;
    }
}

TEST(StringUtf8, ExplicitLengthDropsOnlyTrailingNulCharacters) {
    // U+4E00 and U+0400 end in a zero low byte: they are kept (they used to be dropped).
    const char text[] = "\xE4\xB8\x80\xD0\x80\0\0";
    tString s(text, 7);
    ASSERT_EQ(s.Length(), 2);
    EXPECT_EQ(s.CharAt(0), 0x4E00);
    EXPECT_EQ(s.CharAt(1), 0x0400);
    EXPECT_EQ(tString("abc\0\0", 5), tString("abc"));
    EXPECT_TRUE(tString("\0\0", 2).IsEmpty());
    EXPECT_TRUE(tString("", -1).IsEmpty());
    EXPECT_EQ(tString("", -1).Capacity(), 0);
}

TEST(StringUtf8, EncodingStopsAtNulAndCallerBufferIsCutAtABoundary) {
    tString s = Chars({'a', 0, 'b'});
    EXPECT_EQ(Utf8(s), "a");
    tString t = Chars({'x', 0x4E00, 'y'});
    char small[4];
    EXPECT_EQ(t.ToUtf8(small, sizeof small), 1); // the 3-byte character does not fit
    EXPECT_STREQ(small, "x");
    char fits[5];
    EXPECT_EQ(t.ToUtf8(fits, sizeof fits), 4);
    EXPECT_STREQ(fits, "x\xE4\xB8\x80");
}

// Characters outside the Basic Multilingual Plane are held as UTF-16 surrogate pairs and
// written back as one four-byte sequence; a surrogate without its partner keeps its
// three-byte form both ways, so any text read from a file system can be written back.
TEST(StringUtf8, SurrogatePairsAndLoneSurrogatesRoundTrip) {
    struct tCase {
        const char* utf8;
        std::vector<u16> chars;
    };
    const std::vector<tCase> cases = {
        {"fish-\xF0\x9F\x90\x9F.bin", {'f', 'i', 's', 'h', '-', 0xD83D, 0xDC1F, '.', 'b', 'i', 'n'}},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0xD800, 0xDC00, 0xDBFF, 0xDFFF}}, // U+10000, U+10FFFF
        {"a\xED\xA0\xBDz", {'a', 0xD83D, 'z'}},                                 // lone high surrogate
        {"\xED\xB0\x9F\xED\xA0\xBD", {0xDC1F, 0xD83D}},                        // low before high: no pair
        {"\xED\xA0\xBD\xF0\x9F\x90\x9F", {0xD83D, 0xD83D, 0xDC1F}}, // lone high, then a pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        tString s(c.utf8);
        std::vector<u16> got;
        for (i32 i = 0; i < s.Length(); ++i) got.push_back(s.CharAt(i));
        EXPECT_EQ(got, c.chars);
        char back[64];
        s.ToUtf8(back, sizeof back);
        EXPECT_STREQ(back, c.utf8);
        tPackedOptions p;
        p << s;
        tString streamed;
        p >> streamed;
        EXPECT_EQ(streamed, s);
    }
    // A pair and its neighbours written one by one: the pair becomes one sequence.
    EXPECT_EQ(Utf8(Chars({0xD83D, 0xDC1F})), "\xF0\x9F\x90\x9F");
    // A pair is never split by a short buffer.
    tString fish("x\xF0\x9F\x90\x9F");
    char small[5];
    EXPECT_EQ(fish.ToUtf8(small, sizeof small), 1);
    EXPECT_STREQ(small, "x");
    // Nor by a decoder that has room for one more character only.
    u8 chars[4];
    i32 used = 0;
    EXPECT_EQ(lib::DecodeUtf8(reinterpret_cast<const u8*>("x\xF0\x9F\x90\x9F"), 5, chars, 2, &used), 1);
    EXPECT_EQ(used, 1);
    // Case mapping and capitalisation leave surrogates alone.
    tString name("fish-\xF0\x9F\x90\x9F.bin");
    tString upper(name);
    upper.ToUpper();
    EXPECT_EQ(Utf8(upper), "FISH-\xF0\x9F\x90\x9F.BIN");
    tString capital(name);
    capital.Capitalize();
    EXPECT_EQ(Utf8(capital), "Fish-\xF0\x9F\x90\x9F.Bin");
}

TEST(StringStream, TextRoundTripsAndU007FIsTwoBytes) {
    tPackedOptions p;
    tString samples[] = {tString(), tString("plain"), Chars({0x7F, 0x7FF, 0x4E00, 0x0400, 0xE9}),
                         tString("\xCE\xB1\xCE\xB2")};
    for (const auto& s : samples) p << s;
    for (const auto& s : samples) {
        tString back("x");
        p >> back;
        EXPECT_EQ(back, s);
    }
    EXPECT_FALSE(p.ReadPastEnd());
}

TEST(StringStream, LongTextIsCutAtACharacterBoundary) {
    tString s;
    for (int i = 0; i < 400; ++i) s.Append(static_cast<u16>(0x4E00 + i)); // 1200 bytes
    s.Append('!');
    tPackedOptions p;
    p << s;
    EXPECT_EQ(p.ContentLength(), 4 + 1023); // 341 whole characters
    tString back;
    p >> back;
    EXPECT_EQ(back.Length(), 341);
    EXPECT_EQ(back, s.Mid(0, 340));
}

TEST(StringStream, CountsOutsideTheRangeReadAsEmpty) {
    for (i32 count : {2000, -1, 1025}) {
        tPackedOptions p;
        p << count << u32(0x41414141);
        tString back("keep");
        p >> back;
        EXPECT_TRUE(back.IsEmpty()) << count;
        EXPECT_EQ(p.ReadPosition(), 4) << count; // nothing consumed beyond the count
    }
}

} // namespace

} // namespace string_utf8_test
