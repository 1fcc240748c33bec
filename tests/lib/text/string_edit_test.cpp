/*
 * Checks how strings are built, edited, searched, converted in case and hashed, and how arrays of
 * them behave. Many tests apply a chain of edits to one string, so each expected text depends on
 * the calls before it. Positions outside the string and lengths past the limit are part of the
 * tested behaviour. Two tests compare the heap's bytes in use before and after a block, which
 * shows that strings and arrays give back what they took.
 */
#include "tests/lib/string_test_util.h"

#include "kernel/heap.h"
#include "lib/serialize/checksum.h"
#include "lib/serialize/serialize.h"
#include "lib/text/string_array.h"

namespace string_edit_test {

namespace {

TEST(StringEdit, ConstructionAndAssignment) {
    tString empty;
    EXPECT_EQ(empty.Capacity(), 0);
    EXPECT_EQ(tString('x').CharAt(0), 'x');
    EXPECT_EQ(tString('\xE9').CharAt(0), 0xE9); // a char is a byte, never sign-extended
    EXPECT_EQ(tString(u16(0x4E00)).CharAt(0), 0x4E00);
    const u8 raw[] = {0xC3, 0xA9};
    // Given bytes and a count, the constructor makes one character of each byte. C3 A9 would be a
    // single character as UTF-8 but gives two here.
    tString bytes(raw, 2);
    EXPECT_EQ(bytes.Length(), 2);
    EXPECT_EQ(bytes.CharAt(0), 0xC3);

    tString a("hello");
    tString b(a);
    EXPECT_EQ(b, a);
    // A copy gets a buffer of exactly the text's length, without room to grow.
    EXPECT_EQ(b.Capacity(), 5);
    // Self-assignment must not release the buffer it is about to read from.
    b = b;
    EXPECT_EQ(b, a);
    b = tString();
    EXPECT_EQ(b.Capacity(), 0);
    tString c("hi");
    c.Reserve(20);
    c = a;
    EXPECT_EQ(c.Capacity(), 20); // fits: the buffer is kept
    EXPECT_EQ(c, a);
}

TEST(StringEdit, AppendInsertAndGrowth) {
    tString s("ab");
    s += tString("cd");
    EXPECT_EQ(Utf8(s), "abcd");
    EXPECT_EQ(s.Capacity(), 7); // sum + 3
    // The string is its own source, and eight characters do not fit in the capacity of 7. The old
    // text has to stay readable until it has been copied.
    s += s;
    EXPECT_EQ(Utf8(s), "abcdabcd");
    EXPECT_EQ(Utf8(tString("x") + tString("y")), "xy");
    // An empty side has no buffer: the sum copies nothing from it (a null source is
    // undefined even for no bytes).
    EXPECT_EQ(Utf8(tString() + tString("y")), "y");
    EXPECT_EQ(Utf8(tString("x") + tString()), "x");
    EXPECT_EQ((tString() + tString()).Length(), 0);
    s.InsertChar(0, '>');
    s.InsertChar(100, '<'); // index clamped to the end
    s.InsertChar(-4, '[');
    EXPECT_EQ(Utf8(s), "[>abcdabcd<");
    s.Insert(1, tString("--"));
    EXPECT_EQ(Utf8(s), "[-->abcdabcd<");
    // Here too the source is the string being changed: the inserted text must be the one from
    // before the call.
    s.Insert(0, s);
    EXPECT_EQ(Utf8(s), "[-->abcdabcd<[-->abcdabcd<");
    tString t("5");
    t.InsertChars(0, '0', 3);
    EXPECT_EQ(Utf8(t), "0005");
    t.PadLeft(' ', 6);
    EXPECT_EQ(Utf8(t), "  0005");
    // Asking for less than the present length cuts the string. The first two characters of "
    // 0005" remain, and they are both blanks.
    t.PadLeft(' ', 2);
    EXPECT_EQ(Utf8(t), "  ");
    t.PadRight(4);
    EXPECT_EQ(Utf8(t), "    ");
    tString u;
    for (int i = 0; i < 10; ++i) u.Append('a');
    EXPECT_EQ(u.Length(), 10);
}

TEST(StringEdit, LengthsStopAt32767) {
    tString s;
    // The count is cut to the limit, so the string is exactly full for the calls that follow. None
    // of them may make it longer, and AppendInt reports 0 added characters.
    s.InsertChars(0, 'x', 40000);
    EXPECT_EQ(s.Length(), tString::kMaxLength);
    s.Append('y');
    s += tString("more");
    s.InsertChar(5, 'z');
    s.Insert(0, tString("abc"));
    EXPECT_EQ(s.Length(), tString::kMaxLength);
    EXPECT_EQ(s.CharAt(tString::kMaxLength - 1), 'x');
    tString t = s + s;
    EXPECT_EQ(t.Length(), tString::kMaxLength);
    EXPECT_EQ(s.AppendInt(5), 0);
    s.PadRight(50000);
    EXPECT_EQ(s.Length(), tString::kMaxLength);
}

TEST(StringEdit, DeleteMidReplaceTrim) {
    tString s("abcde");
    // The two arguments are the first and last index, both included: Delete(1, 2) removes "bc". A
    // range that is not fully inside the string, or is reversed, changes nothing.
    s.Delete(2, 9); // b beyond the end: nothing
    EXPECT_EQ(Utf8(s), "abcde");
    s.Delete(-1, 2);
    s.Delete(3, 2);
    EXPECT_EQ(Utf8(s), "abcde");
    s.Delete(1, 2);
    EXPECT_EQ(Utf8(s), "ade");
    EXPECT_TRUE(tString("abcde").Mid(3, 2).IsEmpty());
    EXPECT_EQ(Utf8(tString("abcde").Mid(1, 3)), "bcd");
    // Mid uses the same inclusive indexes but cuts them to the string, so -5 to 100 gives the
    // whole text where Delete would do nothing.
    EXPECT_EQ(Utf8(tString("abcde").Mid(-5, 100)), "abcde");
    EXPECT_TRUE(tString("abcde").Mid(7, 9).IsEmpty());

    tString r("the [units] are [units]");
    // Only the first occurrence is replaced. The result tells whether anything was found, and an
    // empty search text counts as not found.
    EXPECT_TRUE(r.Replace(tString("[units]"), tString("m")));
    EXPECT_EQ(Utf8(r), "the m are [units]");
    EXPECT_FALSE(r.Replace(tString("[depth]"), tString("x")));
    EXPECT_FALSE(r.Replace(tString(), tString("x")));
    r.ReplaceChar(' ', '_');
    EXPECT_EQ(Utf8(r), "the_m_are_[units]");

    tString t(" \t\r\nabc \n");
    t.TrimLeft();
    t.TrimRight();
    EXPECT_EQ(Utf8(t), "abc");
    // U+0120 has the low byte of a space, so a test of that byte alone would trim it.
    tString high = Chars({0x0120, 'a', 0x0120});
    high.TrimLeft();
    high.TrimRight();
    EXPECT_EQ(high.Length(), 3); // only characters with a zero high byte are blanks
    EXPECT_TRUE(tString(" x").IsSpaceAt(0));
    EXPECT_FALSE(tString(" x").IsSpaceAt(1));
    EXPECT_FALSE(tString(" x").IsSpaceAt(2));
    EXPECT_FALSE(tString(" x").IsSpaceAt(-1));
}

TEST(StringSearch, FindVariants) {
    tString s("a.b.c");
    EXPECT_EQ(s.FindChar('.'), 1);
    EXPECT_EQ(tString().FindChar('a'), -1);
    // Occurrences count from 1, so the second dot is at index 3. Zero and a number beyond the last
    // occurrence both give -1.
    EXPECT_EQ(s.FindCharN('.', 2), 3);
    EXPECT_EQ(s.FindCharN('.', 3), -1);
    EXPECT_EQ(s.FindCharN('.', 0), -1);
    EXPECT_EQ(s.FindLastChar('.'), 3);
    // U+042E has the low byte of '.': it is not a match.
    tString cyr = Chars({'x', '.', 0x042E});
    EXPECT_EQ(cyr.FindLastChar('.'), 1);
    EXPECT_EQ(Chars({0x042E}).FindLastChar('.'), -1);
    EXPECT_EQ(s.Find(tString("b.c")), 2);
    EXPECT_EQ(s.Find(tString("b"), 3), -1);
    // An empty text is found at the start position itself, as long as that lies within the string;
    // 6 is past the end of five characters. A negative start counts as 0.
    EXPECT_EQ(s.Find(tString(), 2), 2);
    EXPECT_EQ(s.Find(tString("abcdef")), -1);
    EXPECT_EQ(s.Find(tString("a"), -3), 0);
    EXPECT_EQ(s.Find(tString(), 6), -1);
}

TEST(StringCase, TablesKeepTheBlock) {
    tString s("Hello World \xC3\xBF\xC3\x84");
    s.ToUpper();
    EXPECT_EQ(Utf8(s), "HELLO WORLD Y\xC3\x84"); // U+00FF -> Y, not U+0178
    // Lowering does not undo the step before: the Y made from U+00FF becomes a plain y.
    s.ToLower();
    EXPECT_EQ(Utf8(s), "hello world y\xC3\xA4");
    tString greek("\xCE\xB1\xCE\xB2"); // alpha beta
    greek.ToUpper();
    EXPECT_EQ(Utf8(greek), "\xCE\x91\xCE\x92");
    tString cyr("\xD0\xB0\xD1\x8F"); // a ya (two blocks of 0x04)
    cyr.ToUpper();
    EXPECT_EQ(Utf8(cyr), "\xD0\x90\xD0\xAF");

    // Capitalize also lowers the other letters, as NEW-YORK shows. A letter after a space, hyphen
    // or digit starts a word, so "2nd" becomes "2Nd", but one after an apostrophe does not.
    struct tCase {
        const char* in;
        const char* out;
    } caps[] = {{"o'neil", "O'neil"}, {"new york", "New York"}, {"NEW-YORK", "New-York"}, {"2nd street", "2Nd Street"}};
    for (const auto& c : caps) {
        tString t(c.in);
        t.Capitalize();
        EXPECT_EQ(Utf8(t), c.out);
    }
}

TEST(StringHashes, SeeCharactersHighByteFirst) {
    tString s = Chars({0x0102, 0x0304});
    const u8 stored[] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(s.Crc16(), Crc16(stored, 4));
    // The sum runs over the bytes and not the 16-bit characters: 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(s.Checksum16(), 10);
    EXPECT_EQ(tString().Crc16(), 0);
}

// The inner block makes every destructor run before the heap is measured again. Its calls cover
// growth, copies, temporaries and number formatting, each of which can allocate.
TEST(StringMemory, EveryOperationGivesItsBuffersBack) {
    u32 before = HeapBytesInUse();
    {
        tString a("some text");
        tString b = a + tString(i32(12345), true);
        b.Insert(3, a);
        b.InsertChars(0, 'x', 100);
        b.Replace(tString("x"), tString("yy"));
        tString c = b.Mid(2, 50);
        c.Reserve(0);
        tByteBuffer utf8 = b.ToUtf8();
        tString d(3.25, 2);
        d = tString::FormatByteCount(123456, tString("MB"), tString("KB"), tString("B"));
        tStringPair pair;
        pair.first = a;
        pair.second = b;
    }
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace



namespace {

TEST(StringArrays, ElementsStartEmptyAndAreReleasedWithTheArray) {
    u32 before = HeapBytesInUse();
    {
        tStringArray names;
        // An assertion and not an expectation, because the lines below use the elements and cannot
        // go on without them.
        ASSERT_TRUE(names.Allocate(3));
        for (u32 i = 0; i < 3; ++i) EXPECT_TRUE(names.At(i)->IsEmpty());
        *names.At(1) = tString("second");
        // A second array object now refers to the text as well. The count at the end must still
        // balance when both are destroyed.
        tStringArray shared = names;
        EXPECT_EQ(Utf8(*shared.At(1)), "second");

        tStringPairArray pairs;
        ASSERT_TRUE(pairs.Allocate(2));
        EXPECT_EQ(pairs.At(0)->firstWord, 0u);
        EXPECT_EQ(pairs.At(1)->secondWord, 0u);
        // This text belongs to a string inside a pair inside an array, so releasing the array has
        // to reach down to it.
        pairs.At(1)->second = tString("value");

        tInfoArray infos;
        // These elements are never filled: destroying them in their initial state has to work too.
        ASSERT_TRUE(infos.Allocate(4));
    }
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace

} // namespace string_edit_test
