// tString against the host's converters: UTF-8 to tString and back against iconv
// (UTF-8 -> UCS-2BE -> UTF-8), and integer formatting against std::to_chars.
#include "ratio.h"

#include "lib/text/string.h"

#include <charconv>
#include <iconv.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Mixed text: ASCII, Latin-1, Greek, Cyrillic and CJK, about 1 KB of UTF-8.
std::string SampleText() {
    // The literal is split before the C because a hex escape takes in every hex digit after it, so
    // \xB0C would be read as one value. One unit is 62 bytes.
    std::string unit = "Depth 12.5 m, water 18\xC2\xB0" "C \xC3\x84pfel \xCE\xB1\xCE\xB2\xCE\xB3 "
                       "\xD0\x93\xD0\xBB\xD1\x83\xD0\xB1\xD0\xB8\xD0\xBD\xD0\xB0 \xE6\xB7\xB1\xE5\xBA\xA6 ";
    // Only whole units are added, so no multi-byte sequence is cut: 16 units give 992 bytes, and
    // the 17th ends the loop at 1054.
    std::string text;
    while (text.size() < 1000) text += unit;
    return text;
}

void BM_Utf8Ours(benchmark::State& state) {
    const std::string text = SampleText();
    std::vector<char> out(text.size() * 2 + 1);
    for (auto _ : state) {
        // Built inside the loop, so the timing covers both directions and the string's own
        // construction and destruction.
        tString s(text.c_str(), static_cast<int>(text.size()));
        i32 n = s.ToUtf8(out.data(), static_cast<i32>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8Ours);

void BM_Utf8Iconv(benchmark::State& state) {
    const std::string text = SampleText();
    // Both descriptors are opened once, outside the timed loop, and reused for every pass.
    iconv_t in = iconv_open("UCS-2BE", "UTF-8");
    iconv_t out = iconv_open("UTF-8", "UCS-2BE");
    // A UTF-8 byte yields at most one two-byte unit, so this cannot overflow: 1054 bytes hold 782
    // characters, which take 1564 of the 2110 bytes.
    std::vector<char> wide(text.size() * 2 + 2);
    std::vector<char> back(text.size() * 2 + 1);
    for (auto _ : state) {
        // iconv advances the pointers and lowers the counts it is given, so all of them must be
        // set again on each pass.
        char* ip = const_cast<char*>(text.data());
        size_t il = text.size();
        char* wp = wide.data();
        size_t wl = wide.size();
        iconv(in, &ip, &il, &wp, &wl);
        char* rp = wide.data();
        // wp now stands just past the last byte written, so the difference is the length to
        // convert back.
        size_t rl = static_cast<size_t>(wp - wide.data());
        char* bp = back.data();
        size_t bl = back.size();
        iconv(out, &rp, &rl, &bp, &bl);
        benchmark::DoNotOptimize(bp);
    }
    iconv_close(in);
    iconv_close(out);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8Iconv);

std::vector<i32> SampleInts() {
    std::mt19937 rng(7);
    std::vector<i32> v(1024);
    // Shifting by 0 to 30 bits varies the number of digits and keeps the sign; a shift of 30
    // leaves only -2 to 1.
    for (auto& x : v) x = static_cast<i32>(rng()) >> (rng() % 31);
    return v;
}

void BM_FormatIntOurs(benchmark::State& state) {
    const auto values = SampleInts();
    tString s;
    s.Reserve(32);
    size_t i = 0;
    for (auto _ : state) {
        s.Clear();
        // The mask wraps the index without a division, which works because the 1024 values are a
        // power of two.
        benchmark::DoNotOptimize(s.AppendInt(values[i++ & 1023]));
    }
}
BENCHMARK(BM_FormatIntOurs);

void BM_FormatIntToChars(benchmark::State& state) {
    const auto values = SampleInts();
    // The longest i32 has 11 characters with its sign, so to_chars cannot run out of room.
    char buf[32];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023]);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_FormatIntToChars);

} // namespace

FF_BENCHMARK_MAIN({"utf8_convert", "BM_Utf8Ours", "BM_Utf8Iconv", "iconv"},
                  {"format_int", "BM_FormatIntOurs", "BM_FormatIntToChars", "std::to_chars"})
