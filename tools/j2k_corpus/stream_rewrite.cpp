/*
 * Edits a finished JPEG 2000 code-stream in place, without changing its length. RewriteStream
 * picks the edit by name; each edit finds the code-stream, steps through the main header by the
 * segment lengths and fails when it found nothing to change.
 */
#include "stream_rewrite.h"

#include <cstdlib>

namespace {

// Big-endian; the caller makes sure that at + 1 is inside the buffer.
uint32_t U16At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 8 | b[at + 1];
}

// Where the code-stream starts: its SOC marker followed by SIZ.
bool FindCodeStream(const std::vector<uint8_t>& b, size_t& start) {
    for (size_t at = 0; at + 4 <= b.size(); ++at)
        if (U16At(b, at) == 0xFF4F && U16At(b, at + 2) == 0xFF51) {
            start = at;
            return true;
        }
    return false;
}

bool SetCommentRegistration(std::vector<uint8_t>& b, uint32_t value, std::string& error) {
    size_t at = 0;
    if (!FindCodeStream(b, at)) {
        error = "no code-stream";
        return false;
    }
    int changed = 0;
    // SOC has no length field, hence the first step of 2. A segment's length counts itself but not
    // its marker: a segment at 100 with length 20 puts the next at 122. SOT (0xFF90) ends the main
    // header.
    for (at += 2; at + 4 <= b.size() && U16At(b, at) != 0xFF90; at += 2 + U16At(b, at + 2)) {
        if (U16At(b, at) != 0xFF64 || at + 6 > b.size()) continue;
        b[at + 4] = uint8_t(value >> 8);
        b[at + 5] = uint8_t(value);
        ++changed;
    }
    if (changed == 0) error = "no comment in the main header";
    return changed != 0;
}

// Every tile-part's TNsot above 0 one short, as some older encoders wrote them.
bool ShortenTilePartCounts(std::vector<uint8_t>& b, std::string& error) {
    size_t at = 0;
    if (!FindCodeStream(b, at)) {
        error = "no code-stream";
        return false;
    }
    at += 2;
    while (at + 4 <= b.size() && U16At(b, at) != 0xFF90)
        at += 2 + U16At(b, at + 2);
    int changed = 0;
    while (at + 12 <= b.size() && U16At(b, at) == 0xFF90) {
        if (b[at + 11] > 0) {
            --b[at + 11];
            ++changed;
        }
        const uint32_t psot = U16At(b, at + 6) << 16 | U16At(b, at + 8);
        // A Psot of 0 means the tile-part runs to the end of the code-stream, so none follows it.
        if (psot == 0) break;
        at += psot;
    }
    if (changed == 0) error = "no tile-part with a count";
    return changed != 0;
}

} // namespace

bool RewriteStream(std::vector<uint8_t>& bytes, const std::string& rewrite, std::string& error) {
    if (rewrite.rfind("rcom=", 0) == 0) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(rewrite.c_str() + 5, &end, 10);
        // An empty, trailing or too large number, such as 70000, falls through to the unknown
        // rewrite error.
        if (*end == '\0' && end != rewrite.c_str() + 5 && value <= 0xFFFF)
            return SetCommentRegistration(bytes, uint32_t(value), error);
    }
    if (rewrite == "tnsot_short") return ShortenTilePartCounts(bytes, error);
    error = "unknown rewrite %" + rewrite;
    return false;
}
