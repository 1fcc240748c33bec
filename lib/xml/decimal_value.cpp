/*
 * Reads decimal and boolean values from text and stores numbers that pass a limit check.
 */
#include "lib/xml/decimal_value.h"

i32 ParseDecimalValue(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    i64 v = 0;
    while (*p >= '0' && *p <= '9') {
        // Accumulation stops once v exceeds 2^31, so v cannot overflow however many digits follow:
        // 99999999999 stops at 9999999999 and clamps to 2147483647.
        if (v <= 0x80000000LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative) v = -v;
    if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
    if (v < -0x80000000LL) return static_cast<i32>(0x80000000u);
    return static_cast<i32>(v);
}

u8 ParseBooleanValue(const char* text) {
    if (!text) return 1;
    static constexpr char kFalse[] = "false";
    for (int i = 0; i < 5; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // A shorter text mismatches at its terminating NUL, so nothing beyond it is read.
        if (c != kFalse[i]) return 1;
    }
    // A longer word such as "falsehood" counts as 1.
    return text[5] == 0 ? 0 : 1;
}

bool StoreWithinLimit(i32 value, u32 limit, i32* field) {
    if (static_cast<u32>(value) > limit) return false;
    *field = value;
    return true;
}
