/*
 * Turns a text list of code points into the flat order that font indexes are built on. Each line
 * gives one code point or an inclusive range; empty lines and lines starting with # are skipped.
 * Entries are appended in file order, so reordering the list changes the indexes.
 */
#include "charset.h"

#include <cstdio>
#include <fstream>
#include <set>

namespace {

bool ParseCodePoint(const std::string& text, std::uint32_t& value) {
    if (text.size() < 6 || text.compare(0, 2, "U+") != 0) return false;
    value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + std::uint32_t(digit);
        // Testing after each digit keeps value from overflowing however long the text is: U+00041
        // still passes as 0x41, while U+10000 fails on its last digit.
        if (value > 0xFFFF) return false;
    }
    return true;
}

} // namespace

bool ReadCharset(const std::string& path, std::vector<std::uint32_t>& codePoints, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::set<std::uint32_t> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const size_t dots = line.find("..");
        std::uint32_t first = 0, last = 0;
        // A single entry becomes a range of one by parsing the same text into both ends.
        const bool ok = dots == std::string::npos
                            ? ParseCodePoint(line, first) && ParseCodePoint(line, last)
                            : ParseCodePoint(line.substr(0, dots), first) &&
                                  ParseCodePoint(line.substr(dots + 2), last) && first <= last;
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": expected U+XXXX or U+XXXX..U+YYYY";
            return false;
        }
        for (std::uint32_t c = first; c <= last; ++c) {
            if (!seen.insert(c).second) {
                error = path + ":" + std::to_string(number) + ": a character listed twice";
                return false;
            }
            codePoints.push_back(c);
        }
    }
    return true;
}
