// The size text of the browse files window on any 64-bit byte count in any language:
// the number has no thousands separator, at most two decimals and no trailing zero
// decimal, in the language's decimal character; the unit follows it directly; the value
// read back lies within the rounding of the count in that unit. No heap block is left.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/text/string.h"
#include "lib/text/text_language.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string Utf8(const tString& s) {
    char out[128];
    return s.ToUtf8(out, sizeof out) < 0 ? std::string() : std::string(out);
}

void Exercise(tFuzzInput& in) {
    u64 raw = 0;
    for (int i = 0; i < 8; ++i) raw = raw << 8 | in.Byte();
    const i64 count = static_cast<i64>(raw);
    const u32 language = u32(in.Small(0, i32(kLanguageCount)));
    SetCurrentLanguage(language);
    const char point = CurrentDecimalChar();

    const tString mb("MB"), kb("KB"), bytes(" bytes");
    tString out;
    tString::FormatByteSize(out, count, mb, kb, bytes);
    const std::string text = Utf8(out);

    const char* unit = count > 1048576 ? "MB" : count > 1024 ? "KB" : " bytes";
    const f64 scale = count > 1048576 ? 1048576.0 : count > 1024 ? 1024.0 : 1.0;
    const std::string unitText(unit);
    Check(text.size() > unitText.size());
    Check(text.compare(text.size() - unitText.size(), unitText.size(), unitText) == 0);
    const std::string number = text.substr(0, text.size() - unitText.size());

    // Digits, a leading minus only for a negative count, at most one decimal character.
    size_t at = 0;
    if (number[0] == '-') {
        Check(count < 0);
        at = 1;
    }
    Check(at < number.size());
    size_t pointAt = std::string::npos;
    f64 value = 0;
    f64 fraction = 0.1;
    for (size_t i = at; i < number.size(); ++i) {
        const char c = number[i];
        if (c == point && pointAt == std::string::npos && i > at) {
            pointAt = i;
            continue;
        }
        Check(c >= '0' && c <= '9');
        if (pointAt == std::string::npos) {
            value = value * 10 + (c - '0');
        } else {
            value += (c - '0') * fraction;
            fraction /= 10;
        }
    }
    if (pointAt != std::string::npos) {
        const size_t decimals = number.size() - pointAt - 1;
        Check(decimals >= 1 && decimals <= 2);
        Check(number.back() != '0');
        Check(scale > 1.0); // a byte count is whole
    }
    if (at == 1) value = -value;

    // Within half a unit of the last digit shown (and the float's own rounding).
    const f64 exact = static_cast<f64>(static_cast<f32>(count)) / scale;
    const f64 step = pointAt == std::string::npos ? 1.0 : std::pow(10.0, -f64(number.size() - pointAt - 1));
    Check(std::fabs(value - exact) <= 0.5 * (exact >= 100 ? 1.0 : std::max(step, 0.01)) + std::fabs(exact) * 1e-6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64) return 0;
    const u32 baseline = HeapBytesInUse();
    {
        tFuzzInput in(data, size);
        Exercise(in);
        SetCurrentLanguage(0);
    }
    Check(HeapBytesInUse() == baseline);
    return 0;
}
