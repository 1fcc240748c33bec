/*
 * Turns one received line into a kind and, for a usable RMC, a speed. The checksum is verified
 * first, so the prefix and field helpers see only lines that passed it, and the "$PBRM" prefix is
 * tested before the sentence type. Nothing is kept between calls.
 */
#include "services/serial/nmea_input.h"

#include "lib/nmea/nmea.h"

#include <cstring>

namespace {

constexpr i32 kRmcStatusField = 2;
constexpr i32 kRmcSpeedField = 7;

bool StartsWith(const char* line, i32 length, const char* prefix) {
    const i32 n = i32(std::strlen(prefix));
    return length >= n && std::memcmp(line, prefix, size_t(n)) == 0;
}

// Field `index` of the checked part (field 0 is "$" with the address); false when the
// sentence has fewer fields.
bool Field(const char* line, i32 length, i32 index, const char** start, i32* size) {
    i32 begin = 0;
    i32 field = 0;
    for (i32 i = 0; i <= length; ++i) {
        // The end of the text, '*' and CR close the last field as a comma closes the others; an
        // empty field is found with size 0. In "$GPRMC,1,A*hh" index 2 gives "A", while index 3
        // reaches '*' and fails.
        const bool end = i == length || line[i] == '*' || line[i] == '\r';
        if (end || line[i] == ',') {
            if (field == index) {
                *start = line + begin;
                *size = i - begin;
                return true;
            }
            if (end) return false;
            ++field;
            begin = i + 1;
        }
    }
    return false;
}

tNmeaLine ClassifyRmc(const char* line, i32 length) {
    tNmeaLine result{tNmeaLineKind::kIgnored, 0.0};
    const char* text;
    i32 size;
    if (!Field(line, length, kRmcStatusField, &text, &size) || size != 1 || text[0] != 'A') return result;
    f64 knots;
    // An empty speed field fails to parse, so the line stays kIgnored instead of reporting 0
    // knots.
    if (!Field(line, length, kRmcSpeedField, &text, &size) || !ParseNmeaDecimal(text, size, &knots)) return result;
    result.kind = tNmeaLineKind::kSpeedOverGround;
    result.knots = knots;
    return result;
}

} // namespace

bool ParseNmeaDecimal(const char* text, i32 length, f64* out) {
    // The digits as one whole number, divided once by the power of ten of the decimals:
    // one rounding, so "5.2" reads as the double nearest 5.2.
    f64 mantissa = 0.0;
    f64 divisor = 1.0;
    bool point = false;
    i32 digits = 0;
    for (i32 i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            // For "5.20" the mantissa goes 5, 52, 520 while the divisor goes 1, 10, 100.
            mantissa = mantissa * 10.0 + (c - '0');
            if (point) divisor *= 10.0;
        } else {
            return false;
        }
    }
    // A lone "." gets this far without a digit and is refused here.
    if (digits == 0) return false;
    *out = mantissa / divisor;
    return true;
}

tNmeaLine ClassifyNmeaLine(const char* line, i32 length) {
    if (!line || length <= 0 || !NmeaVerifyChecksum(line, length)) return {};
    if (StartsWith(line, length, "$PBRM")) {
        // The character after the nine-character prefix must end the address, so "$PBRMSNUMX" is a
        // plain command.
        const bool serialNumber = StartsWith(line, length, "$PBRMSNUM") &&
                                  (line[9] == ',' || line[9] == '*'); // verified: '*' follows at the latest
        return {serialNumber ? tNmeaLineKind::kSerialNumberQuery : tNmeaLineKind::kCommand, 0.0};
    }
    if (NmeaSentenceType(line, length) == kNmeaRMC) return ClassifyRmc(line, length);
    return {tNmeaLineKind::kIgnored, 0.0};
}
