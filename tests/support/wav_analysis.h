// Reading a 48 kHz mono 16-bit recording back in tests: its samples, the sounding
// stretches in it and their pitch.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fftest {

struct tWav {
    bool ok = false;      // a RIFF/WAVE file whose header sizes match its length
    uint32_t rate = 0;
    uint16_t channels = 0, bits = 0;
    std::vector<int16_t> samples;
    double Ms(size_t sample) const { return rate ? 1000.0 * double(sample) / rate : 0; }
};

inline uint32_t WavLe32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// The canonical 44-byte header form the unit writes.
inline tWav ReadWav(const std::string& path) {
    tWav w;
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
        b.compare(36, 4, "data") != 0)
        return w;
    w.channels = uint16_t(WavLe32(b, 22) & 0xFFFF);
    w.rate = WavLe32(b, 24);
    w.bits = uint16_t(WavLe32(b, 34) & 0xFFFF);
    const uint32_t data = WavLe32(b, 40);
    w.ok = WavLe32(b, 4) == 36 + data && b.size() == 44 + size_t(data) && data % 2 == 0;
    w.samples.resize(data / 2);
    for (size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = int16_t(uint16_t(uint8_t(b[44 + 2 * i]) | uint8_t(b[45 + 2 * i]) << 8));
    return w;
}

// A stretch of sound: samples [begin, end) with no silent gap of `gap` samples or more.
struct tSound {
    size_t begin = 0, end = 0;
    size_t Length() const { return end - begin; }
};

inline std::vector<tSound> Sounds(const std::vector<int16_t>& s, size_t gap = 48, int threshold = 0) {
    std::vector<tSound> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::abs(int(s[i])) <= threshold) ++i;
        if (i == s.size()) break;
        tSound sound{i, i + 1};
        size_t quiet = 0;
        for (; i < s.size() && quiet < gap; ++i) {
            if (std::abs(int(s[i])) > threshold) {
                quiet = 0;
                sound.end = i + 1;
            } else {
                ++quiet;
            }
        }
        out.push_back(sound);
    }
    return out;
}

// The pitch of samples [begin, end) in Hz, from the upward zero crossings.
inline double Pitch(const std::vector<int16_t>& s, size_t begin, size_t end, uint32_t rate) {
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = begin + 1; i < end && i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return double(crossings - 1) * rate / double(last - first);
}

} // namespace fftest
