// tString: numbers to text and back, in the decimal style of the current language.
#include "lib/text/string.h"

#include "lib/text/text_language.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Digits of a magnitude, written right-aligned into the end of `buf`; returns the start.
char* WriteDigits(char* end, u64 magnitude, char separator) {
    // Digits come out lowest first, so they are stored backwards from `end`; the caller's buffer
    // must have room before it for digits and separators. 1234567 with ',' gives 1,234,567.
    char* p = end;
    i32 group = 0;
    // The body runs once even for 0, so zero still yields one digit.
    do {
        // A separator is written only when a further digit follows, so 123 gets none in front.
        // Separator 0 turns grouping off.
        if (separator && group == 3) {
            *--p = separator;
            group = 0;
        }
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++group;
    } while (magnitude != 0);
    return p;
}

// Decimal text of a signed value into out (at least 32 bytes); returns the length.
i32 FormatInteger(char* out, i64 value, bool separators) {
    // The widest i64 text is 19 digits, 6 separators and a sign, 26 characters in all.
    char buf[32];
    char* end = buf + sizeof buf;
    // Negating in unsigned arithmetic keeps the lowest i64 defined, since its magnitude 2^63 does
    // not fit an i64.
    u64 magnitude = value < 0 ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
    char* p = WriteDigits(end, magnitude, separators ? CurrentThousandsChar() : 0);
    if (value < 0) *--p = '-';
    i32 n = static_cast<i32>(end - p);
    for (i32 i = 0; i < n; ++i) out[i] = p[i];
    return n;
}

// Indexed by the number of decimals, so FormatFixed must limit that number to 0..9 before the
// lookup.
constexpr f64 kPowersOfTen[10] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr f64 kLargestScaled = 2147483647.0;

// Fixed-point text of value with `decimals` decimals (0..9) into out (at least 32
// bytes): rounded half away from zero; the sign follows the value even when the rounded
// digits are all 0; scaled magnitudes beyond the 32-bit range clamp; NaN reads 0.
i32 FormatFixed(char* out, f64 value, i32 decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // Without this a NaN would fail the comparison below and be clamped to the largest value
    // instead.
    if (std::isnan(value)) value = 0;
    bool negative = value < 0;
    f64 scaled = value * kPowersOfTen[decimals];
    // Both branches give a positive magnitude with a half added, and the cast then cuts the
    // fraction. -1.25 with 1 decimal scales to -12.5, becomes 13.0 and ends as -1.3.
    f64 rounded = negative ? 0.5 - scaled : scaled + 0.5;
    // Infinity ends here too, which keeps the cast to u64 in range. The limit applies after
    // scaling, so at 9 decimals the largest text is 2.147483647.
    if (!(rounded < kLargestScaled)) rounded = kLargestScaled;
    u64 magnitude = static_cast<u64>(rounded);

    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    // Takes exactly `decimals` digits, leading zeros included: 0.05 at 2 decimals has magnitude 5
    // and yields 5, then 0. WriteDigits then adds at least one digit before the decimal character.
    for (i32 i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (decimals > 0) *--p = CurrentDecimalChar();
    p = WriteDigits(p, magnitude, 0);
    if (negative) *--p = '-';
    i32 n = static_cast<i32>(end - p);
    for (i32 i = 0; i < n; ++i) out[i] = p[i];
    return n;
}

} // namespace

tString::tString(i16 value, bool separators) {
    char text[32];
    i32 n = FormatInteger(text, value, separators);
    // The longest i16 text, -32,768, has 7 characters.
    if (Grow(7)) AssignAscii(text, n);
}

tString::tString(i32 value, bool separators) {
    char text[32];
    i32 n = FormatInteger(text, value, separators);
    // The longest i32 text, -2,147,483,648, has 14 characters.
    if (Grow(14)) AssignAscii(text, n);
}

tString tString::FromU16(u16 value, bool separators) {
    tString s;
    char text[32];
    i32 n = FormatInteger(text, value, separators);
    if (s.Grow(14)) s.AssignAscii(text, n);
    return s;
}

tString tString::FromU32(u32 value, bool separators) {
    tString s;
    char text[32];
    i32 n = FormatInteger(text, value, separators);
    if (s.Grow(14)) s.AssignAscii(text, n);
    return s;
}

tString::tString(float value, int decimals) : tString(static_cast<f64>(value), decimals) {}

tString::tString(f64 value, int decimals) {
    char text[32];
    i32 n = FormatFixed(text, value, decimals);
    // Repeats the limit FormatFixed applies, so the capacity matches the digits really written.
    // The 15 extra cover up to 10 whole digits, the sign and the decimal character.
    i32 d = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    if (Grow(d + 15)) AssignAscii(text, n);
}

tString::tString(i32 value, i16 width, char fill) {
    char text[32];
    i32 n = FormatInteger(text, value, false);
    i32 w = width < 0 ? 0 : width;
    // Reserves at least 14 characters, or the full field when that is wider; a negative width
    // counts as no padding.
    if (!Grow(w > 14 ? w : 14)) return;
    AssignPadded(text, n, w, fill);
}

tString::tString(u32 value, i16 width, char fill) {
    char text[32];
    i32 n = FormatInteger(text, value, false);
    i32 w = width < 0 ? 0 : width;
    if (!Grow(w > 14 ? w : 14)) return;
    AssignPadded(text, n, w, fill);
}

tString::tString(f64 value, int width, i16 decimals, char fill) {
    char text[32];
    i32 n = FormatFixed(text, value, decimals);
    i32 w = width < 0 ? 0 : (width > kMaxLength ? kMaxLength : width);
    // The width does not count the decimal character: 3.14159 with width 5 and 2 decimals fills 6
    // places, two fills and then 3.14.
    if (decimals >= 1) ++w;
    i32 d = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    i32 capacity = w > d + 15 ? w : d + 15;
    if (!Grow(capacity)) return;
    AssignPadded(text, n, w, fill);
}

void tString::AssignPadded(const char* text, i32 n, i32 width, char fill) {
    if (width > kMaxLength) width = kMaxLength;
    // Width is a minimum: text longer than the field is kept whole, not cut.
    i32 total = width > n ? width : n;
    if (total > capacity_ && !Grow(total)) return;
    i32 o = 0;
    i32 from = 0;
    // With zero fill the sign must come before the zeros: -42 in width 6 becomes -00042. Other
    // fills go in front of the sign.
    if (fill == '0' && n > 0 && text[0] == '-') {
        SetChar(o++, '-');
        from = 1;
    }
    for (i32 i = 0; i < total - n; ++i) SetChar(o++, static_cast<u8>(fill));
    for (i32 i = from; i < n; ++i) SetChar(o++, static_cast<u8>(text[i]));
    length_ = static_cast<i16>(o);
}

// Fits a value into about `digits` places: first it clamps the value, then it drops decimals for
// which there is no room.
tString::tString(f64 value, i16 digits, i16 decimals) {
    if (std::isnan(value)) value = 0;
    i32 d = digits < 1 ? 0 : (digits > 9 ? 9 : digits);
    f64 max = d == 0 ? 0 : kPowersOfTen[d] - 1;
    // A negative value gives up one place to its sign: 3 digits allow -99 to 999, 5 digits allow
    // -9999 to 99999.
    f64 min = -std::floor(max / 10);
    if (value < min) value = min;
    if (value > max) value = max;
    i32 dec = decimals;
    if (dec > 0) {
        // Scaling by 10 and by 100 tests whether one or two decimals still fit the same limits.
        // With 3 digits and 2 decimals, -5.67 passes as -56 but fails as -567, so one decimal
        // stays and the text is -5.7.
        f64 t10 = std::trunc(10 * value);
        if (t10 < min || t10 > max) {
            dec = 0;
        } else if (dec > 1) {
            f64 t100 = std::trunc(100 * value);
            if (t100 < min || t100 > max) dec = 1;
        }
    }
    tString fitted(value, static_cast<int>(dec));
    Swap(fitted);
}

namespace {

// Two decimal digits as two stored characters (high bytes 0).
constexpr auto kDigitPairs = [] {
    std::array<std::array<u8, 4>, 100> t{};
    // Entry 42 holds 0, '4', 0, '2', the high-byte-first layout of the character buffer, so one
    // 4-byte copy stores two characters.
    for (u32 i = 0; i < 100; ++i) t[i] = {0, static_cast<u8>('0' + i / 10), 0, static_cast<u8>('0' + i % 10)};
    return t;
}();

i32 DecimalDigits(u32 m) {
    i32 d = 1;
    // A u32 has at most 10 digits, so d < 10 ends the loop. For 100 the limits 10 and 100 pass and
    // 1000 does not, giving 3.
    for (u64 limit = 10; d < 10 && m >= limit; limit *= 10) ++d;
    return d;
}

} // namespace

// Appends without separators and returns the number of characters added, or 0 when there is no
// room. The length is worked out first because the digits are written from the right: -1205 takes
// 5 places, filled with 05, then 12, then the sign.
i32 tString::AppendInt(i32 value) {
    u32 m = value < 0 ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
    i32 n = DecimalDigits(m) + (value < 0 ? 1 : 0);
    // Tested before anything is written; it also keeps the new length within what length_ may
    // hold.
    if (length_ + n > kMaxLength) return 0;
    if (length_ + n > capacity_ && !Grow(length_ + 14)) return 0;
    // Written from the right, two digits per step, straight into the buffer.
    u8* out = chars_ + 2 * (length_ + n);
    while (m >= 100) {
        out -= 4;
        std::memcpy(out, kDigitPairs[m % 100].data(), 4);
        m /= 100;
    }
    // Here m is below 100. A single digit must not use the pair table, which would put a 0 in
    // front; the value 0 also takes the one-digit branch.
    if (m >= 10) {
        out -= 4;
        std::memcpy(out, kDigitPairs[m].data(), 4);
    } else {
        out -= 2;
        out[0] = 0;
        out[1] = static_cast<u8>('0' + m);
    }
    if (value < 0) {
        out -= 2;
        out[0] = 0;
        out[1] = '-';
    }
    length_ = static_cast<i16>(length_ + n);
    return n;
}

tString tString::FormatAuto(f64 value, bool wholeOnly) {
    // The i16 casts match the digit-fitting constructor exactly. Smaller values get more decimals:
    // 0.5 shows as 0.50, 42.5 keeps one decimal, and from 100 up there are none.
    if (wholeOnly) return tString(value, static_cast<i16>(5), static_cast<i16>(0));
    if (value < 1.0) return tString(value, static_cast<i16>(3), static_cast<i16>(2));
    if (value < 100) return tString(value, static_cast<i16>(3), static_cast<i16>(1));
    if (value < 1000) return tString(value, static_cast<i16>(4), static_cast<i16>(0));
    return tString(value, static_cast<i16>(5), static_cast<i16>(0));
}

tString tString::FormatByteCount(i64 count, const tString& megabytes, const tString& kilobytes,
                                 const tString& bytes) {
    f32 value;
    const tString* unit;
    // The limits are inclusive: 1024 still counts as bytes and 1048576 as 1024 kilobytes. Negative
    // counts stay in bytes.
    if (count < 0 || count <= 1024) {
        value = static_cast<f32>(count);
        unit = &bytes;
    } else if (count <= 1048576) {
        value = static_cast<f32>(count) / 1024.0f;
        unit = &kilobytes;
    } else {
        value = static_cast<f32>(count) / 1048576.0f;
        unit = &megabytes;
    }
    tString text;
    if (value >= 100) {
        f64 rounded = std::floor(static_cast<f64>(value) + 0.5);
        // An i64 count can reach about 2^43 megabytes, so the value is limited before the cast to
        // i32.
        if (rounded > kLargestScaled) rounded = kLargestScaled;
        text = tString(static_cast<i32>(rounded), true);
    } else if (value >= 10) {
        text = tString(value, 1);
        // Drops a zero decimal together with its decimal character: 15360 bytes give 15.0 and show
        // as 15.
        if (text.Length() >= 2 && text.CharAt(text.Length() - 1) == '0') text.Delete(text.Length() - 2, text.Length() - 1);
    } else {
        text = tString(value, 2);
        // Two decimals lose their zeros one at a time: 1.50 becomes 1.5, while 2.00 becomes 2.0
        // and then 2.
        if (text.Length() >= 1 && text.CharAt(text.Length() - 1) == '0') {
            text.Delete(text.Length() - 1, text.Length() - 1);
            if (text.Length() >= 2 && text.CharAt(text.Length() - 1) == '0')
                text.Delete(text.Length() - 2, text.Length() - 1);
        }
    }
    text += *unit;
    return text;
}

// Uses the same unit limits and decimals as FormatByteCount, but groups no thousands and trims
// zeros in a plain buffer before building a string.
void tString::FormatByteSize(tString& out, i64 count, const tString& megabytes, const tString& kilobytes,
                             const tString& bytes) {
    f32 value = static_cast<f32>(count);
    const tString* unit = &bytes;
    if (count > 1048576) {
        value /= 1048576.0f;
        unit = &megabytes;
    } else if (count > 1024) {
        value /= 1024.0f;
        unit = &kilobytes;
    }
    char text[48];
    i32 n = 0;
    if (unit == &bytes) {
        // A whole count, negative ones too: the f32 of any i64 fits an i64 again.
        n = FormatInteger(text, static_cast<i64>(value), false);
    } else if (value >= 100) {
        n = FormatInteger(text, static_cast<i64>(std::floor(static_cast<f64>(value) + 0.5)), false);
    } else {
        const i32 decimals = value >= 10 ? 1 : 2;
        n = FormatFixed(text, value, decimals);
        // Removes at most `decimals` zeros, so zeros of the whole part survive: 10.0 becomes 10
        // and never 1.
        for (i32 i = 0; i < decimals && text[n - 1] == '0'; ++i) --n;
        if (text[n - 1] == CurrentDecimalChar()) --n;
    }
    tString shown;
    shown.AssignAscii(text, n);
    shown += *unit; // the unit may be `out` itself
    out = shown;
}

// The current language decides the reading: 1.234 is 1 where '.' is the decimal character and 1234
// where it separates thousands. Text without digits gives 0.
i32 tString::ToInt() const {
    const u16 thousands = static_cast<u8>(CurrentThousandsChar());
    // 14 characters are enough for the longest i32 text with separators; later ones are ignored.
    i32 n = length_ < 14 ? length_ : 14;
    i64 sum = 0;
    bool negative = false;
    bool seenDigit = false;
    for (i32 i = 0; i < n; ++i) {
        u16 c = Char(i);
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            sum = sum * 10 + (c - '0'); // at most 14 digits: no overflow in 64 bits
        } else if (c == thousands) {
            continue;
        } else if (!seenDigit && (c == '-' || c == '+' || c == ' ')) {
            // Each minus before the first digit flips the sign, so two cancel out.
            if (c == '-') negative = !negative;
        } else {
            break;
        }
    }
    if (negative) sum = -sum;
    // Values beyond the i32 range saturate at its ends instead of wrapping.
    if (sum > 2147483647) return 2147483647;
    if (sum < -2147483647 - 1) return -2147483647 - 1;
    return static_cast<i32>(sum);
}

// Unlike ToInt this ignores the language: '.' and ',' both start the fraction, and a second one
// ends the number. 1,234.5 therefore reads as 1.234.
f32 tString::ToFloat() const {
    i32 n = length_ < 25 ? length_ : 25;
    f64 whole = 0;
    f64 fraction = 0;
    f64 place = 0.1;
    bool seenPoint = false;
    bool seenDigit = false;
    bool negative = false;
    for (i32 i = 0; i < n; ++i) {
        u16 c = Char(i);
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (seenPoint) {
                // Each decimal counts a tenth of the one before: 2.75 adds 7 * 0.1 and 5 * 0.01 to
                // 2.
                fraction += (c - '0') * place;
                place /= 10;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' || c == ',') {
            if (seenPoint) break;
            seenPoint = true;
        } else if (!seenDigit && (c == '-' || c == '+' || c == ' ')) {
            if (c == '-') negative = true;
        } else {
            break;
        }
    }
    f64 value = whole + fraction;
    return static_cast<f32>(negative ? -value : value);
}
