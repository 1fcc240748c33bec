// tString: collation, natural order, case mapping, hashes and sorted-list helpers.
#include "lib/text/string.h"

#include "lib/serialize/checksum.h"
#include "lib/text/text_tables.h"

namespace {

constexpr i32 kSign(i32 a, i32 b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool IsDigit(u16 c) { return c >= '0' && c <= '9'; }

bool IsWhite(u16 c) { return c == '\t' || c == '\n' || c == 0x0B || c == 0x0C || c == '\r' || c == ' '; }

} // namespace

u16 tString::Crc16() const { return ::Crc16(chars_, 2 * length_); }

u16 tString::Checksum16() const { return ::Checksum16(chars_, 2 * length_); }

void tString::ToLower() {
    for (i32 i = 0; i < length_; ++i) SetChar(i, LowerCaseOf(Char(i)));
}

void tString::ToUpper() {
    for (i32 i = 0; i < length_; ++i) SetChar(i, UpperCaseOf(Char(i)));
}

// Maps each word's first letter to upper case and the rest to lower case. The apostrophe keeps a
// word going and a digit ends it: "don't 3rd" becomes "Don't 3Rd".
void tString::Capitalize() {
    bool wordStart = true;
    for (i32 i = 0; i < length_; ++i) {
        u16 c = Char(i);
        SetChar(i, wordStart ? UpperCaseOf(c) : LowerCaseOf(c));
        // A character without case (other than the apostrophe) ends a word.
        wordStart = LowerCaseOf(c) == UpperCaseOf(c) && c != '\'';
    }
}

// A negative n means no limit. Lengths decide only when the shorter text ends before n: "ab"
// against "abc" is -1 with n = 3 but 0 with n = 2. Different characters of equal weight also
// compare as 0.
i32 tString::CollateCompare(const tString& other, bool accentAware, i32 n) const {
    if (n < 0) n = kMaxLength;
    const u16* table = accentAware ? kSecondaryCollation.data() : kPrimaryCollation.data();
    i32 m = length_ < other.length_ ? length_ : other.length_;
    if (n < m) m = n;
    for (i32 i = 0; i < m; ++i) {
        u16 a = table[Char(i)];
        u16 b = table[other.Char(i)];
        if (a != b) return a < b ? -1 : 1;
    }
    if (m < n) return kSign(length_, other.length_);
    return 0;
}

i32 tString::Compare(const tString& other) const {
    i32 i = 0;
    i32 j = 0;
    while (i < length_ && j < other.length_) {
        u16 a = Char(i);
        u16 b = other.Char(j);
        if (!IsDigit(a) && !IsDigit(b)) {
            u16 wa = kPrimaryCollation[a];
            u16 wb = kPrimaryCollation[b];
            if (wa != wb) return wa < wb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // Digit runs compare by value: significant digit count first, then the digits.
        auto measure = [](const tString& s, i32 at, i32* start, i32* end) {
            // Finds the digit run at this position. A side with no digit here gets a run of length
            // 0 and so sorts below a number.
            i32 e = at;
            while (e < s.length_ && IsDigit(s.Char(e))) ++e;
            // Skips leading zeros but keeps the last digit, so "007" measures 1 digit and "000"
            // measures 1 as well.
            i32 st = at;
            while (st < e - 1 && s.Char(st) == '0') ++st;
            *start = st;
            *end = e;
        };
        i32 sa, ea, sb, eb;
        measure(*this, i, &sa, &ea);
        measure(other, j, &sb, &eb);
        i32 la = ea - sa;
        i32 lb = eb - sb;
        // With leading zeros gone, more digits mean a larger value: "file9" sorts before "file10"
        // because 1 is less than 2.
        if (la != lb) return la < lb ? -1 : 1;
        for (i32 k = 0; k < la; ++k) {
            u16 wa = kPrimaryCollation[Char(sa + k)];
            u16 wb = kPrimaryCollation[other.Char(sb + k)];
            if (wa != wb) return wa < wb ? -1 : 1;
        }
        i = ea > i ? ea : i + 1;
        j = eb > j ? eb : j + 1;
    }
    bool leftA = i < length_;
    bool leftB = j < other.length_;
    return leftA == leftB ? 0 : (leftA ? 1 : -1);
}

// Skips white space on both sides before each comparison, so "a b " equals "ab". Just the low byte
// is weighed, which makes U+0141 equal to "A". The heavier character sorts first, but after a
// common beginning the shorter text does.
i32 tString::CompareIgnoringSpace(const tString& other) const {
    i32 i = 0;
    i32 j = 0;
    for (;;) {
        while (i < length_ && IsWhite(Char(i))) ++i;
        while (j < other.length_ && IsWhite(other.Char(j))) ++j;
        if (i >= length_ || j >= other.length_) break;
        u16 wa = kSecondaryCollation[Char(i) & 0xFF];
        u16 wb = kSecondaryCollation[other.Char(j) & 0xFF];
        if (wa != wb) return wb < wa ? -1 : 1; // descending
        ++i;
        ++j;
    }
    if (i < length_) return 1;
    if (j < other.length_) return -1;
    return 0;
}

i32 CompareStringPairs(const tStringPair& a, const tStringPair& b) {
    i32 c = a.first.CompareIgnoringSpace(b.first);
    if (c != 0) return c;
    // The larger word sorts first; comparing avoids the wraparound of an unsigned subtraction.
    return b.firstWord < a.firstWord ? -1 : (b.firstWord > a.firstWord ? 1 : 0);
}

// Sorted lists ---------------------------------------------------------------------------

namespace {

constexpr u16 kTopWeight = 32766;

// Weights above the top count as 1, so stepping up from such a character starts again near the low
// end.
u16 EffectiveWeight(u16 c) {
    u16 w = kPrimaryCollation[c];
    return w > kTopWeight ? 1 : w;
}

} // namespace

// Relies on kCollationSteps being sorted by ascending weight. Without a heavier step the character
// comes back unchanged.
u16 NextCollationChar(u16 c) {
    u16 w = EffectiveWeight(c);
    // First step whose weight lies above w: the lowest character of that weight.
    size_t lo = 0;
    size_t hi = kCollationSteps.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (kCollationSteps[mid].weight > w) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo < kCollationSteps.size() ? kCollationSteps[lo].code : c;
}

u16 PrevCollationChar(u16 c) {
    u16 w = kPrimaryCollation[c];
    // A character of weight 0 steps down from the top, to the last step lighter than kTopWeight.
    if (w == 0) w = kTopWeight;
    // Last step whose weight lies below w.
    size_t lo = 0;
    size_t hi = kCollationSteps.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (kCollationSteps[mid].weight < w) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo > 0 ? kCollationSteps[lo - 1].code : c;
}

// The list must be in ascending order under the same accentAware setting. Of several equal entries
// the last is found. If a key falls between entries 0 and 1 of three, the search probes 1, then 0,
// and reports below 0 and above 1. A key before entry 0 gives below -1, or 2 with wrap.
bool FindNearestInSortedList(const tString& key, i32 count, tStringListAt at, void* context,
                             bool accentAware, bool wrap, tSortedListMatch* out) {
    tSortedListMatch result;
    bool exact = false;
    if (count > 0 && at) {
        // Last element that collates at or below the key (-1 when none).
        i32 lo = 0;
        i32 hi = count - 1;
        i32 found = -1;
        while (lo <= hi) {
            i32 mid = lo + (hi - lo) / 2;
            if (at(mid, context).CollateCompare(key, accentAware, -1) <= 0) {
                found = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (found >= 0) {
            tString text = at(found, context);
            exact = text.CollateCompare(key, accentAware, -1) == 0;
        }
        if (exact) {
            result.below = result.above = found;
        } else {
            result.below = found;
            // With found at -1 this gives 0, the first entry.
            result.above = found + 1 < count ? found + 1 : -1;
            if (wrap) {
                if (result.below < 0) result.below = count - 1;
                if (result.above < 0) result.above = 0;
            }
        }
        if (result.below >= 0) result.belowText = at(result.below, context);
        if (result.above >= 0) result.aboveText = at(result.above, context);
    }
    if (out) *out = result;
    return exact;
}

i32 SpinCharInSortedList(tString& key, i32 position, bool up, i32 count, tStringListAt at,
                         void* context, bool accentAware) {
    // The upper bound on position also means that the append below has room whenever the key is
    // too short.
    if (count <= 0 || !at || position < 0 || position >= tString::kMaxLength) return -1;
    if (position >= key.Length()) {
        position = key.Length();
        // The added character is a starting point for the step: U+0000 for going up, U+0001 for
        // going down.
        key.Append(static_cast<u16>(up ? 0 : 1));
    }
    // The search key ends with the spun character; stepping down looks past every entry
    // that continues it (U+0001 weighs the most).
    tString head = key.Mid(0, position - 1); // Mid is inclusive
    i32 last = -1;
    for (i32 tries = 0; tries < 2; ++tries) {
        u16 c = key.CharAt(position);
        c = up ? NextCollationChar(c) : PrevCollationChar(c);
        key.SetCharAt(position, c);
        tString probe = head;
        probe.Append(c);
        if (!up) probe.Append(static_cast<u16>(1));
        tSortedListMatch m;
        // No wrap here: the second try does the wrapping by restarting the character from the
        // other end.
        bool exact = FindNearestInSortedList(probe, count, at, context, accentAware, false, &m);
        i32 index = exact ? m.below : (up ? m.above : m.below);
        const tString& text = up ? m.aboveText : m.belowText;
        if (index >= 0) {
            last = index;
            // Accepts an entry only if it shares the characters before position and has one there;
            // at position 0 a non-empty entry is enough.
            if (text.CollateCompare(head, accentAware, position) == 0 && text.Length() > position) {
                // The key takes the entry's own character, not the one stepped to: if "Ba" steps
                // to "Bb" and the nearest entry is "Bell", the key becomes "Be".
                key.SetCharAt(position, text.CharAt(position));
                return index;
            }
        }
        // Past the entries that share the head: start over once from the other end.
        key.SetCharAt(position, static_cast<u16>(up ? 0 : 1));
    }
    // Neither try matched the head, so this is the nearest entry of the latest try that found one.
    return last;
}
