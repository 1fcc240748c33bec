// tString: the one text type of the unit.
//
// A value type of 16-bit characters (UCS-2 code units) over a reference-counted buffer of
// the heap arena. Characters are stored high byte first whatever the host; the CRC and
// sum of a string see that order. Copies never share characters.
//
// Lengths and capacities are at most kMaxLength; operations that would go beyond cut
// the text there. Index arguments are clamped or checked as each operation says. An
// allocation that fails leaves the string empty (assignment) or unchanged (growing).
#pragma once

#include "kernel/types.h"
#include "lib/serialize/byte_buffer.h"

class tSerialize;

class tString {
public:
    static constexpr i32 kMaxLength = 32767;

    tString() = default;
    explicit tString(u16 c);
    explicit tString(char c);
    // From UTF-8. length -1: up to the NUL. length n >= 0: n bytes, then trailing U+0000
    // characters are dropped. The third argument is not used.
    tString(const char* utf8, int length = -1, int unused = 0);
    // n raw bytes, each one character (no decoding).
    tString(const u8* bytes, int n);
    tString(const tString& other);
    tString(tString&& other) noexcept { Swap(other); }
    ~tString();

    // Decimal text, optionally with the language's thousands separators.
    tString(i16 value, bool separators);
    tString(i32 value, bool separators);
    static tString FromU16(u16 value, bool separators);
    static tString FromU32(u32 value, bool separators);
    // Fixed-point text with the given decimals (0..9), rounded half away from zero; values
    // beyond the 32-bit range clamp, NaN reads 0.
    tString(float value, int decimals);
    tString(f64 value, int decimals);
    // Decimal text left-padded with `fill` to `width`; with '0' fill the sign goes first.
    tString(i32 value, i16 width, char fill);
    tString(u32 value, i16 width, char fill);
    // Fixed-point text padded to `width` (one more character when decimals >= 1).
    tString(f64 value, int width, i16 decimals, char fill);
    // The fitted number: clamped into `digits` digits, decimals reduced until it fits.
    tString(f64 value, i16 digits, i16 decimals);

    tString& operator=(const tString& other);
    tString& operator=(tString&& other) noexcept {
        Swap(other);
        return *this;
    }

    // Access ---------------------------------------------------------------------------
    i32 Length() const { return length_; }
    i32 Capacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    // The two stored bytes of character i (high byte first); no bounds check.
    u8* At(i32 i) { return chars_ + 2 * i; }
    const u8* At(i32 i) const { return chars_ + 2 * i; }
    // Character i, or 0 when i is outside the text.
    u16 CharAt(i32 i) const;
    // Sets character i (nothing when i is outside the text).
    void SetCharAt(i32 i, u16 c);
    // The stored bytes (2 x Length(), high byte first); null when there is no buffer.
    const u8* Bytes() const { return chars_; }

    void Clear() { length_ = 0; }
    // New capacity; characters beyond it are cut; 0 drops the buffer.
    void Reserve(i32 capacity);

    // Editing --------------------------------------------------------------------------
    tString operator+(const tString& other) const;
    tString& operator+=(const tString& other);
    tString& Append(u16 c);
    tString& Append(char c);
    // Appends the decimal text of value (no separators); returns the characters added.
    i32 AppendInt(i32 value);
    void InsertChar(i32 index, u16 c);
    void Insert(i32 index, const tString& s);
    void InsertChars(i32 index, u16 c, i32 count);
    // Prepends c up to `length` characters; a shorter length cuts the text.
    void PadLeft(u16 c, i32 length);
    // Appends spaces up to `length` characters.
    void PadRight(i32 length);
    // Removes characters a..b inclusive when 0 <= a <= b < length; else nothing.
    void Delete(i32 a, i32 b);
    // Characters a..b inclusive (clamped to the text); empty when b < a.
    tString Mid(i32 a, i32 b) const;
    // Replaces the first occurrence of `from`; false when there is none.
    bool Replace(const tString& from, const tString& to);
    void ReplaceChar(u16 from, u16 to);
    void TrimLeft();
    void TrimRight();
    bool IsSpaceAt(i32 i) const;

    // Search ---------------------------------------------------------------------------
    i32 FindChar(u16 c) const;
    i32 FindChar(char c) const { return FindChar(static_cast<u16>(static_cast<u8>(c))); }
    // Index of the n-th occurrence (n from 1), or -1.
    i32 FindCharN(u16 c, i32 n) const;
    i32 FindLastChar(u16 c) const;
    i32 FindLastChar(char c) const { return FindLastChar(static_cast<u16>(static_cast<u8>(c))); }
    // First index >= start where s occurs; an empty s matches at start; -1 when none.
    i32 Find(const tString& s, i32 start = 0) const;

    // Case -----------------------------------------------------------------------------
    void ToLower();
    void ToUpper();
    void Capitalize();

    // Conversion -----------------------------------------------------------------------
    // NUL-terminated UTF-8 in a counted block; Length() counts the bytes before the NUL.
    tByteBuffer ToUtf8() const;
    // The same into a caller's buffer, always NUL-terminated when size > 0; returns the
    // bytes written before the NUL (the text is cut at a character boundary).
    i32 ToUtf8(char* out, i32 size) const;
    i32 ToInt() const;
    f32 ToFloat() const;
    u16 Crc16() const;
    u16 Checksum16() const;

    // Comparison -----------------------------------------------------------------------
    bool operator==(const tString& other) const;
    bool operator!=(const tString& other) const { return !(*this == other); }
    bool operator<(const tString& other) const { return CompareCodes(other) < 0; }
    bool operator>(const tString& other) const { return CompareCodes(other) > 0; }
    bool operator<=(const tString& other) const { return CompareCodes(other) <= 0; }
    bool operator>=(const tString& other) const { return CompareCodes(other) >= 0; }
    // -1, 0 or 1 by 16-bit character value; a proper prefix is smaller.
    i32 CompareCodes(const tString& other) const;
    // -1, 0 or 1 through the collation weights (secondary when accentAware) over at most
    // n characters.
    i32 CollateCompare(const tString& other, bool accentAware, i32 n = kMaxLength) const;
    // Natural order (digit runs by value): -1, 0 or 1.
    i32 Compare(const tString& other) const;
    // Descending order of the accent-aware weights of the low bytes, white space
    // skipped: 1 when this sorts after other, -1 before, 0 equal.
    i32 CompareIgnoringSpace(const tString& other) const;

    // Formatting -----------------------------------------------------------------------
    // 5 whole digits, or 3/4/5 digits with 2, 1 or 0 decimals by magnitude.
    static tString FormatAuto(f64 value, bool wholeOnly);
    // A byte count with the unit texts (MB above 1048576, KB above 1024, else bytes).
    static tString FormatByteCount(i64 count, const tString& megabytes, const tString& kilobytes,
                                   const tString& bytes);
    // The same scale as FormatByteCount without thousands separators ("1024 bytes",
    // "3072MB"): 100 and more rounded to whole, from 10 one decimal, below two, trailing
    // zero decimals dropped; the unit text follows the number directly.
    static void FormatByteSize(tString& out, i64 count, const tString& megabytes,
                               const tString& kilobytes, const tString& bytes);

    void Swap(tString& other);

private:
    bool Grow(i32 capacity); // keeps the characters; false (unchanged) when it fails
    void SetChar(i32 i, u16 c) {
        chars_[2 * i] = static_cast<u8>(c >> 8);
        chars_[2 * i + 1] = static_cast<u8>(c);
    }
    u16 Char(i32 i) const { return static_cast<u16>(chars_[2 * i] << 8 | chars_[2 * i + 1]); }
    void AssignUtf8(const char* utf8, i32 bytes, i32 capacity);
    void AssignAscii(const char* text, i32 n);
    // text left-padded with fill to width; a '0' fill keeps the sign in front ("-005").
    void AssignPadded(const char* text, i32 n, i32 width, char fill);
    friend class tStringInternals;

    u8* chars_ = nullptr; // counted block of 2 x capacity_ bytes
    i16 length_ = 0;
    i16 capacity_ = 0;
};

// Stream form: i32 byte count (0..1024), then that many UTF-8 bytes. Text beyond 1024
// bytes is cut at a character boundary; a count outside 0..1024 reads as empty.
tSerialize& operator<<(tSerialize& s, const tString& text);
tSerialize& operator>>(tSerialize& s, tString& text);

// Two strings with a 32-bit word each; the record comparator sorts by the first string
// (CompareIgnoringSpace) and then by the first word, both descending.
struct tStringPair {
    tString first;
    u32 firstWord = 0;
    tString second;
    u32 secondWord = 0;
};
i32 CompareStringPairs(const tStringPair& a, const tStringPair& b);

// Sorted lists: a list is a count and a call that yields element i.
using tStringListAt = tString (*)(i32 index, void* context);

// The character with the next higher (lower) primary collation weight.
u16 NextCollationChar(u16 c);
u16 PrevCollationChar(u16 c);

struct tSortedListMatch {
    i32 below = -1; // index of the neighbour below (the match itself when exact), or -1
    i32 above = -1; // index of the neighbour above (the match itself when exact), or -1
    tString belowText;
    tString aboveText;
};
// Binary search for the last element that collates at or below the key. True on an
// exact match. With wrap the neighbours of the ends are the other end.
bool FindNearestInSortedList(const tString& key, i32 count, tStringListAt at, void* context,
                             bool accentAware, bool wrap, tSortedListMatch* out);
// Steps the character at `position` of key to its next (up) or previous collation
// character and finds the nearest entry that still matches the key up to the position;
// returns that entry's index (or -1 for an empty list).
i32 SpinCharInSortedList(tString& key, i32 position, bool up, i32 count, tStringListAt at,
                         void* context, bool accentAware);
