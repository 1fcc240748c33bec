/*
 * Computes, appends and checks the XOR checksum of NMEA sentences, cuts out their comma-separated
 * fields and maps formatters to type numbers. The tString functions hold the logic, and the
 * raw-byte overloads copy their input into a temporary tString and call them. Classification
 * checks the length first, then WII, then the checksum and the talker, before it searches the
 * formatter table.
 */
#include "lib/nmea/nmea.h"

#include "lib/text/string.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsLetter(u16 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool FormatterIs(const tString& s, const char* f) {
    // Indexes 3 to 5 follow "$" and the two talker characters, so the caller must have checked for
    // at least six characters.
    return s.CharAt(3) == static_cast<u8>(f[0]) && s.CharAt(4) == static_cast<u8>(f[1]) &&
           s.CharAt(5) == static_cast<u8>(f[2]);
}

i32 FindFrom(const tString& s, u16 c, i32 from) {
    for (i32 i = from; i < s.Length(); ++i) {
        if (s.CharAt(i) == c) return i;
    }
    return -1;
}

} // namespace

bool NmeaVerifyChecksum(const tString& s) {
    const i32 n = s.Length();
    if (n < 1 || s.CharAt(0) != '$') return false;
    u8 sum = 0;
    i32 i = 1;
    for (; i < n; ++i) {
        const u16 c = s.CharAt(i);
        // Stopping at CR as well means a sentence without "*" fails the test below.
        if (c == '*' || c == '\r') break;
        sum ^= static_cast<u8>(c);
    }
    if (i >= n || s.CharAt(i) != '*') return false;
    // Two digits, CR and LF must follow the "*". For "$A*41\r\n", n is 7 and i is 2, which leaves
    // exactly 4; the sum 0x41 gives the digits '4' and '1'.
    if (n - i - 1 < 4) return false;
    return s.CharAt(i + 3) == '\r' && s.CharAt(i + 4) == '\n' &&
           s.CharAt(i + 1) == static_cast<u8>(kHexDigits[sum >> 4]) &&
           s.CharAt(i + 2) == static_cast<u8>(kHexDigits[sum & 15]);
}

void NmeaAppendChecksum(tString& s) {
    u8 sum = 0;
    for (i32 i = 1; i < s.Length(); ++i) sum ^= static_cast<u8>(s.CharAt(i));
    s.Append('*');
    s.Append(kHexDigits[sum >> 4]);
    s.Append(kHexDigits[sum & 15]);
    s.Append('\r');
    s.Append('\n');
}

bool AppendNmeaChecksum(char* text, size_t capacity) {
    if (!text) return false;
    size_t length = 0;
    u8 sum = 0;
    while (length < capacity && text[length] != '\0') sum ^= static_cast<u8>(text[length++]);
    // This also catches text without a NUL, because length then equals capacity. With capacity 8,
    // four characters still fit and five are refused.
    if (length + 4 > capacity) return false;
    text[length] = '*';
    text[length + 1] = kHexDigits[sum >> 4];
    text[length + 2] = kHexDigits[sum & 15];
    text[length + 3] = '\0';
    return true;
}

void NmeaNextField(tString& field, tString& s) {
    field.Clear();
    const i32 n = s.Length();
    const i32 first = FindFrom(s, ',', 0);
    if (first < 0 || first == n - 1) return;
    // A comma wins over "*" and CR, so those two end only the last field.
    i32 second = FindFrom(s, ',', first + 1);
    if (second < 0) second = FindFrom(s, '*', first + 1);
    if (second < 0) second = FindFrom(s, '\r', first + 1);
    if (second < 0) return;
    field = s.Mid(first + 1, second - 1);
    // The delimiter stays in front and serves as the first comma of the next call:
    // "$GPGSV,3,2,11*" yields "3" and leaves ",2,11*".
    s = s.Mid(second, n - 1);
}

i32 NmeaSentenceType(const tString& s) {
    if (s.Length() < 6) return kNmeaUnknown;
    if (FormatterIs(s, "WII")) return kNmeaWII;
    if (!NmeaVerifyChecksum(s)) return kNmeaUnknown;
    if (!IsLetter(s.CharAt(1)) || !IsLetter(s.CharAt(2))) return kNmeaUnknown;

    struct tRow {
        const char* formatter;
        i32 type;
    };
    static constexpr tRow kRows[] = {
        {"WPL", kNmeaWPL}, {"RMC", kNmeaRMC}, {"GGA", kNmeaGGA}, {"GSA", kNmeaGSA},
        {"GSV", kNmeaGSV1}, {"WRE", kNmeaWRE}, {"WRT", kNmeaWRT}, {"MRX", kNmeaMRX},
        {"RF1", kNmeaRF1}, {"DSC", kNmeaDSC}, {"DSE", kNmeaDSE}, {"DSI", kNmeaDSI},
        {"DSR", kNmeaDSR}, {"HDG", kNmeaHDG}, {"HDM", kNmeaHDM},
    };
    for (const tRow& row : kRows) {
        if (!FormatterIs(s, row.formatter)) continue;
        if (row.type != kNmeaGSV1) return row.type;
        // GSV: the message number picks one of four types; it must lie in 1..total and
        // there are types for the first four messages only.
        tString rest(s);
        tString field;
        // The fields are consumed from the copy, first the total and then the message number.
        NmeaNextField(field, rest);
        const i32 total = field.ToInt();
        NmeaNextField(field, rest);
        const i32 number = field.ToInt();
        // Message 2 of 3 gives 3 + 2 - 1 = 4. Message 4 of 3 matches no later row and ends as
        // kNmeaUnknown.
        const i32 limit = total < 4 ? total : 4;
        if (number >= 1 && number <= limit) return kNmeaGSV1 + number - 1;
    }
    return kNmeaUnknown;
}

bool NmeaVerifyChecksum(const char* text, i32 length) {
    if (!text || length <= 0) return false;
    return NmeaVerifyChecksum(tString(reinterpret_cast<const u8*>(text), length));
}

i32 NmeaSentenceType(const char* text, i32 length) {
    if (!text || length <= 0) return kNmeaUnknown;
    return NmeaSentenceType(tString(reinterpret_cast<const u8*>(text), length));
}
