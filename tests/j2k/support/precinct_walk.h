// Precinct exponents of a main header, read on the test side from its COD and COC
// segments. libopenjp2's opj_get_cstr_info copies only numresolutions bytes of its
// per-level precinct arrays, so beyond the first numresolutions / 4 levels the peer's
// values are not usable and these stand in.
#pragma once

#include <utility>
#include <vector>

#include "tests/j2k/support/box_writer.h"
#include "tests/j2k/support/marker_writer.h"

// {width exponent, height exponent} per resolution level of the component (15, 15 when
// the coding style gives no precinct sizes); empty when the header cannot be walked.
inline std::vector<std::pair<int, int>> MainHeaderPrecincts(const tBytes& file, int component) {
    const tBytes cs = GetU32(file, 0) == 12 ? TopLevelPayload(file, "jp2c") : file;
    if (cs.size() < 4 || GetU16(cs, 0) != kSoc) return {};
    const size_t wideIndex = GetU16(cs, 40) > 256 ? 2 : 1;
    std::vector<std::pair<int, int>> fromCod, fromCoc;
    size_t at = 2;
    while (at + 4 <= cs.size()) {
        const uint32_t marker = GetU16(cs, at), length = GetU16(cs, at + 2);
        if (marker == kSot || at + 2 + length > cs.size()) break;
        auto read = [&](size_t styleAt, bool given, std::vector<std::pair<int, int>>& out) {
            const int levels = cs[styleAt];
            out.clear();
            for (int r = 0; r <= levels; ++r) {
                const int byte = given ? cs[styleAt + 5 + size_t(r)] : 0xFF;
                out.push_back({byte & 15, byte >> 4});
            }
        };
        if (marker == kCod) read(at + 9, (cs[at + 4] & 1) != 0, fromCod);
        if (marker == kCoc) {
            const uint32_t c = wideIndex == 2 ? GetU16(cs, at + 4) : cs[at + 4];
            if (int(c) == component) read(at + 5 + wideIndex, (cs[at + 4 + wideIndex] & 1) != 0, fromCoc);
        }
        at += 2 + length;
    }
    return fromCoc.empty() ? fromCod : fromCoc;
}
