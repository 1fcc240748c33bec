// A byte buffer for hand-built JPEG 2000 input: big-endian appends and concatenation.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using tBytes = std::vector<uint8_t>;

// The cast keeps only the low eight bits, so a larger value is cut without notice: 0x1FF appends
// 0xFF.
inline void PutU8(tBytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
inline void PutU16(tBytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
// High half first; PutU16 drops the bits above its sixteen, so the second call needs no mask:
// 0x12345678 appends 12 34 56 78.
inline void PutU32(tBytes& b, uint32_t v) {
    PutU16(b, v >> 16);
    PutU16(b, v);
}
inline void PutU64(tBytes& b, uint64_t v) {
    PutU32(b, uint32_t(v >> 32));
    PutU32(b, uint32_t(v));
}
inline void PutText(tBytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }
inline void PutBytes(tBytes& b, const tBytes& more) { b.insert(b.end(), more.begin(), more.end()); }

inline tBytes Concat(std::initializer_list<tBytes> parts) {
    tBytes out;
    for (const tBytes& p : parts) PutBytes(out, p);
    return out;
}

// There is no bounds check: at + 1 must be below b.size(), and for GetU32 at + 3 must be.
inline uint32_t GetU16(const tBytes& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
inline uint32_t GetU32(const tBytes& b, size_t at) { return GetU16(b, at) << 16 | GetU16(b, at + 2); }
