// Whole decimal numbers from command lines and scripts: an optional sign, then digits
// only, within [lo, hi].
#pragma once

#include "kernel/types.h"

#include <cstdlib>
#include <string>

inline bool ParseDecimal(const std::string& s, i64 lo, i64 hi, i64& out) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size() || s.size() > 12) return false;
    for (size_t j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9') return false;
    }
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}
