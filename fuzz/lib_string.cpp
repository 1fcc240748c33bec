// tString over arbitrary input: construction from UTF-8 and raw bytes, conversion both
// ways, number parsing and formatting, editing, case, comparison, the stream round trip
// and the sorted-list helpers. Checks the properties callers rely on and that no block of
// the heap arena is left behind.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/settings/packed_options.h"
#include "lib/text/string.h"
#include "lib/text/text_language.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct tLines {
    std::vector<tString> items;
    static tString At(i32 i, void* context) { return static_cast<tLines*>(context)->items[static_cast<size_t>(i)]; }
};

u32 Take(const uint8_t*& p, size_t& n) {
    u32 v = 0;
    for (int i = 0; i < 4 && n > 0; ++i, --n) v = v << 8 | *p++;
    return v;
}

void Exercise(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    size_t n = size;
    u32 a = Take(p, n);
    u32 b = Take(p, n);
    SetCurrentLanguage(a % kLanguageCount);

    tString text(reinterpret_cast<const char*>(p), static_cast<int>(n));
    tString raw(p, static_cast<int>(n));
    Check(text.Length() <= static_cast<i32>(n) && raw.Length() <= tString::kMaxLength);

    // UTF-8 out and back: the same characters up to the first U+0000, without U+FFFF.
    tByteBuffer utf8 = text.ToUtf8();
    Check(utf8.Length() <= 3u * static_cast<u32>(text.Length()));
    Check(utf8.IsEmpty() || utf8.Data()[utf8.Length()] == 0);
    tString back(reinterpret_cast<const char*>(utf8.Data()));
    tString expect;
    for (i32 i = 0; i < text.Length() && text.CharAt(i) != 0; ++i)
        if (text.CharAt(i) != 0xFFFF) expect.Append(text.CharAt(i));
    Check(back == expect);

    // Stream round trip (whole when it fits in 1024 bytes, else a prefix).
    tPackedOptions stream;
    stream << text;
    tString read;
    stream >> read;
    Check(!stream.ReadPastEnd());
    Check(read.Length() <= expect.Length() && read == expect.Mid(0, read.Length() - 1));

    // Numbers.
    i32 asInt = text.ToInt();
    f32 asFloat = text.ToFloat();
    Check(!std::isnan(asFloat));
    tString formatted(asInt, (b & 1) != 0);
    if ((b & 1) == 0) Check(formatted.ToInt() == asInt);
    tString fixed(static_cast<f64>(asFloat), static_cast<int>(b % 12));
    tString padded(static_cast<f64>(asFloat), static_cast<int>(b % 40), static_cast<i16>(b % 5), (b & 2) ? '0' : ' ');
    tString fitted(static_cast<f64>(asFloat), static_cast<i16>(b % 12), static_cast<i16>(a % 4));
    tString width(static_cast<i32>(a), static_cast<i16>(b % 50), (b & 4) ? '0' : ' ');
    Check(width.ToInt() == static_cast<i32>(a) || width.Length() > 14);
    tString bytes = tString::FormatByteCount(static_cast<i64>(a) << (b % 40), tString("MB"), tString("KB"), tString("B"));
    tString autoText = tString::FormatAuto(static_cast<f64>(asFloat), (b & 8) != 0);
    Check(!bytes.IsEmpty() && !autoText.IsEmpty());

    // Editing with indices from the input.
    tString edit(text);
    i32 i = static_cast<i32>(a % 64) - 8;
    i32 j = static_cast<i32>(b % 64) - 8;
    edit.Delete(i, j);
    tString mid = text.Mid(i, j);
    Check(mid.Length() <= text.Length());
    edit.Insert(i, mid);
    edit.InsertChar(j, static_cast<u16>(a));
    edit.InsertChars(i, static_cast<u16>(b), j);
    edit.PadLeft(' ', i + 4);
    edit.PadRight(j + 4);
    edit.Replace(mid, raw);
    edit.ReplaceChar(static_cast<u16>(a), static_cast<u16>(b));
    edit += edit;
    edit.TrimLeft();
    edit.TrimRight();
    Check(edit.Length() <= tString::kMaxLength);
    if (!mid.IsEmpty()) Check(text.Find(mid) >= 0);
    Check(text.FindCharN(static_cast<u16>(a), 1) == text.FindChar(static_cast<u16>(a)));
    i32 last = text.FindLastChar(static_cast<u16>(b));
    Check(last < 0 || text.CharAt(last) == static_cast<u16>(b));

    // Case and comparison.
    tString upper(text);
    upper.ToUpper();
    tString lower(text);
    lower.ToLower();
    Check(upper.CollateCompare(lower, false) == 0);
    // (Only the primary weights agree: upper case of U+00FF is a plain Y.)
    tString caps(text);
    caps.Capitalize();
    Check(text.Compare(raw) == -raw.Compare(text));
    Check(text.CollateCompare(raw, true) == -raw.CollateCompare(text, true));
    Check(text.CompareIgnoringSpace(raw) == -raw.CompareIgnoringSpace(text));
    Check(text.CompareCodes(raw) == -raw.CompareCodes(text));
    Check((text == raw) == (text.CompareCodes(raw) == 0));

    // Sorted list made of the input's lines.
    if ((a & 0x70) == 0) {
        tLines lines;
        i32 start = 0;
        for (i32 k = 0; k <= text.Length() && lines.items.size() < 16; ++k) {
            if (k == text.Length() || text.CharAt(k) == '\n') {
                lines.items.push_back(text.Mid(start, k - 1));
                start = k + 1;
            }
        }
        for (size_t x = 1; x < lines.items.size(); ++x)
            for (size_t y = x; y > 0 && lines.items[y].CollateCompare(lines.items[y - 1], false) < 0; --y)
                lines.items[y].Swap(lines.items[y - 1]);
        tSortedListMatch m;
        i32 count = static_cast<i32>(lines.items.size());
        FindNearestInSortedList(raw, count, tLines::At, &lines, (b & 1) != 0, (b & 2) != 0, &m);
        Check(m.below < count && m.above < count);
        tString key = raw.Mid(0, 6);
        i32 found = SpinCharInSortedList(key, static_cast<i32>(a % 8), (b & 4) != 0, count, tLines::At, &lines, false);
        Check(found < count);
    }
    SetCurrentLanguage(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
