#include "graphics/interface/display_records.h"

#include "lib/math/math_round.h"

#include <algorithm>

void EncodeDisplayOptions(const tDisplayOptions& record, tPackedOptions& out) {
    const i16 contrast = i16(record.words[tDisplayOptions::kContrast]);
    out << kDisplayOptionsFirstWord << record.words[tDisplayOptions::kBrightness]
        << record.words[tDisplayOptions::kThird] << record.words[tDisplayOptions::kScheme]
        << f32(f32(contrast - 10) / 10.0f) << record.words[tDisplayOptions::kSeventh];
}

namespace {

// Reads one value; false when the stream ended before it (the value is then unchanged).
template <typename T> bool ReadValue(tPackedOptions& in, T& value) {
    T read{};
    in >> read;
    if (in.ReadShort() || in.ReadPastEnd()) return false;
    value = read;
    return true;
}

} // namespace

bool DecodeDisplayOptions(tPackedOptions& in, tDisplayOptions& record) {
    // The fixed first word is not a contrast: it is read aside, so that a stream ending
    // before the contrast leaves the contrast as it was.
    u16 first = 0;
    f32 contrast = 0;
    if (!ReadValue(in, first) || !ReadValue(in, record.words[tDisplayOptions::kBrightness]) ||
        !ReadValue(in, record.words[tDisplayOptions::kThird]) ||
        !ReadValue(in, record.words[tDisplayOptions::kScheme]) || !ReadValue(in, contrast)) {
        return false;
    }
    // A corrupt value is held to the range of a signed 16-bit contrast.
    const i32 rounded = std::clamp<i32>(RoundToInt(f32(contrast * 10.0f + 10.0f)), -32768, 32767);
    record.words[tDisplayOptions::kContrast] = u16(i16(rounded));
    // Older records end here; the seventh value keeps what it had.
    if (in.ReadPosition() >= in.ContentLength()) return true;
    return ReadValue(in, record.words[tDisplayOptions::kSeventh]);
}

void EncodeDisplayBytes(const tDisplayBytes& record, tPackedOptions& out) {
    const u16 n = u16(std::min<u32>(record.count, tDisplayBytes::kMaxBytes));
    out << n;
    out.Write(record.bytes, n);
}

bool DecodeDisplayBytes(tPackedOptions& in, tDisplayBytes& record) {
    record.count = 0;
    u16 n = 0;
    if (!ReadValue(in, n) || n > tDisplayBytes::kMaxBytes) return false;
    if (n > 0 && !in.ReadExact(record.bytes, n)) return false;
    record.count = n;
    return true;
}
