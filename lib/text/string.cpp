// tString: construction, buffer management and editing.
#include "lib/text/string.h"

#include "lib/serialize/byte_buffer_block.h"

#include <cstring>

namespace {

// Takes 64 bits so that a sum of two lengths is clamped after adding: 30000 + 5000 gives 32767.
// Each result fits the i16 length and capacity fields.
i32 ClampLength(i64 n) {
    if (n < 0) return 0;
    return n > tString::kMaxLength ? tString::kMaxLength : static_cast<i32>(n);
}

// The blanks that trimming removes; vertical tab and form feed are not among them, though
// CompareIgnoringSpace skips those too.
bool IsBlank(u16 c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

} // namespace

tString::tString(u16 c) {
    if (Grow(1)) {
        SetChar(0, c);
        length_ = 1;
    }
}

// Going through u8 stops sign extension: the byte 0xE9 becomes U+00E9, not U+FFE9.
tString::tString(char c) : tString(static_cast<u16>(static_cast<u8>(c))) {}

tString::tString(const u8* bytes, int n) {
    if (!bytes || n <= 0) return;
    n = ClampLength(n);
    if (!Grow(n)) return;
    for (i32 i = 0; i < n; ++i) SetChar(i, bytes[i]);
    length_ = static_cast<i16>(n);
}

// The copy gets a block sized to the text, not to the source's capacity, and stays empty when the
// allocation fails.
tString::tString(const tString& other) {
    if (other.length_ == 0) return;
    if (!Grow(other.length_)) return;
    std::memcpy(chars_, other.chars_, 2 * static_cast<size_t>(other.length_));
    length_ = other.length_;
}

tString::~tString() { lib::ReleaseCountedBlock(chars_); }

// Exchanges only the fields, so it cannot fail. Move assignment relies on it: the source is left
// holding the target's former buffer.
void tString::Swap(tString& other) {
    u8* c = chars_;
    i16 l = length_;
    i16 k = capacity_;
    chars_ = other.chars_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.chars_ = c;
    other.length_ = l;
    other.capacity_ = k;
}

// Moves the text to a new block of exactly this capacity, which may be smaller than the present
// one; the text is then cut. The old block is released only after the copy, so a failed allocation
// changes nothing. Capacity 0 still allocates room for one character.
bool tString::Grow(i32 capacity) {
    capacity = ClampLength(capacity);
    u8* fresh = lib::NewCountedBlock(2 * static_cast<size_t>(capacity < 1 ? 1 : capacity));
    if (!fresh) return false;
    i32 keep = length_ < capacity ? length_ : capacity;
    if (keep > 0) std::memcpy(fresh, chars_, 2 * static_cast<size_t>(keep));
    lib::ReleaseCountedBlock(chars_);
    chars_ = fresh;
    capacity_ = static_cast<i16>(capacity);
    length_ = static_cast<i16>(keep);
    return true;
}

void tString::AssignAscii(const char* text, i32 n) {
    n = ClampLength(n);
    if (n > capacity_ && !Grow(n)) return;
    for (i32 i = 0; i < n; ++i) SetChar(i, static_cast<u8>(text[i]));
    length_ = static_cast<i16>(n);
}

tString& tString::operator=(const tString& other) {
    if (this == &other) return *this;
    if (other.length_ == 0) {
        lib::ReleaseCountedBlock(chars_);
        chars_ = nullptr;
        length_ = capacity_ = 0;
        return *this;
    }
    if (other.length_ > capacity_) {
        // The old text is not needed, so this does not use Grow, which would copy it. The old
        // block goes first, and a failed allocation therefore leaves an empty string.
        u8* fresh = lib::NewCountedBlock(2 * static_cast<size_t>(other.length_));
        lib::ReleaseCountedBlock(chars_);
        chars_ = fresh;
        length_ = capacity_ = 0;
        if (!fresh) return *this;
        capacity_ = other.length_;
    }
    std::memcpy(chars_, other.chars_, 2 * static_cast<size_t>(other.length_));
    length_ = other.length_;
    return *this;
}

u16 tString::CharAt(i32 i) const { return i >= 0 && i < length_ ? Char(i) : 0; }

void tString::SetCharAt(i32 i, u16 c) {
    if (i >= 0 && i < length_) SetChar(i, c);
}

// A negative capacity clamps to 0 and drops the buffer too. Other values reallocate even when the
// capacity stays the same, so pointers from At or Bytes become stale.
void tString::Reserve(i32 capacity) {
    capacity = ClampLength(capacity);
    if (capacity == 0) {
        lib::ReleaseCountedBlock(chars_);
        chars_ = nullptr;
        length_ = capacity_ = 0;
        return;
    }
    Grow(capacity);
}

tString tString::operator+(const tString& other) const {
    tString sum;
    i32 total = ClampLength(static_cast<i64>(length_) + other.length_);
    if (total == 0 || !sum.Grow(total)) return sum;
    // An empty side has no buffer at all: copying nothing from it is still not allowed.
    if (length_ > 0) std::memcpy(sum.chars_, chars_, 2 * static_cast<size_t>(length_));
    // At the length limit only the part of other that still fits is copied.
    if (total > length_) std::memcpy(sum.chars_ + 2 * length_, other.chars_, 2 * static_cast<size_t>(total - length_));
    sum.length_ = static_cast<i16>(total);
    return sum;
}

tString& tString::operator+=(const tString& other) {
    if (other.length_ == 0) return *this;
    i32 total = ClampLength(static_cast<i64>(length_) + other.length_);
    // Three spare characters save a reallocation on short appends: 10 characters plus 5 in a full
    // buffer give capacity 18.
    if (total > capacity_ && !Grow(ClampLength(static_cast<i64>(total) + 3))) return *this;
    // other may be *this: its characters are still in place (growing copied them).
    std::memmove(chars_ + 2 * length_, other.chars_, 2 * static_cast<size_t>(total - length_));
    length_ = static_cast<i16>(total);
    return *this;
}

tString& tString::Append(u16 c) {
    if (length_ >= kMaxLength) return *this;
    // Growing by half keeps repeated appends cheap: a full buffer of 10 goes to 16, an empty one
    // to 1.
    if (length_ >= capacity_ && !Grow(ClampLength(length_ + length_ / 2 + 1))) return *this;
    SetChar(length_, c);
    ++length_;
    return *this;
}

tString& tString::Append(char c) { return Append(static_cast<u16>(static_cast<u8>(c))); }

void tString::InsertChar(i32 index, u16 c) {
    if (length_ >= kMaxLength) return;
    index = index < 0 ? 0 : (index > length_ ? length_ : index);
    if (length_ >= capacity_ && !Grow(length_ + 1)) return;
    std::memmove(chars_ + 2 * (index + 1), chars_ + 2 * index, 2 * static_cast<size_t>(length_ - index));
    SetChar(index, c);
    ++length_;
}

void tString::Insert(i32 index, const tString& s) {
    if (s.length_ == 0) return;
    // Inserting a string into itself needs a copy, because Grow may release the characters being
    // read and the move below shifts them.
    if (&s == this) {
        tString copy(s);
        Insert(index, copy);
        return;
    }
    index = index < 0 ? 0 : (index > length_ ? length_ : index);
    i32 total = ClampLength(static_cast<i64>(length_) + s.length_);
    // At the limit the inserted text is cut, not the tail: with 32765 characters present, only the
    // first 2 of 5 go in.
    i32 added = total - length_;
    if (added == 0) return;
    if (total > capacity_ && !Grow(total)) return;
    std::memmove(chars_ + 2 * (index + added), chars_ + 2 * index, 2 * static_cast<size_t>(length_ - index));
    std::memcpy(chars_ + 2 * index, s.chars_, 2 * static_cast<size_t>(added));
    length_ = static_cast<i16>(total);
}

void tString::InsertChars(i32 index, u16 c, i32 count) {
    if (count <= 0) return;
    index = index < 0 ? 0 : (index > length_ ? length_ : index);
    i32 total = ClampLength(static_cast<i64>(length_) + count);
    i32 added = total - length_;
    if (added == 0) return;
    if (total > capacity_ && !Grow(total)) return;
    std::memmove(chars_ + 2 * (index + added), chars_ + 2 * index, 2 * static_cast<size_t>(length_ - index));
    for (i32 i = 0; i < added; ++i) SetChar(index + i, c);
    length_ = static_cast<i16>(total);
}

void tString::PadLeft(u16 c, i32 length) {
    length = ClampLength(length);
    // Cutting keeps the first characters and only lowers the length; the buffer stays as it is.
    if (length < length_) {
        length_ = static_cast<i16>(length);
        return;
    }
    InsertChars(0, c, length - length_);
}

void tString::PadRight(i32 length) {
    length = ClampLength(length);
    if (length <= length_) return;
    InsertChars(length_, ' ', length - length_);
}

void tString::Delete(i32 a, i32 b) {
    if (a < 0 || a > b || b >= length_) return;
    // Closes the gap with the characters after b: Delete(1, 2) on "abcde" moves "de" to index 1
    // and leaves length 3. The ranges may overlap, hence memmove.
    std::memmove(chars_ + 2 * a, chars_ + 2 * (b + 1), 2 * static_cast<size_t>(length_ - b - 1));
    length_ = static_cast<i16>(length_ - (b - a + 1));
}

tString tString::Mid(i32 a, i32 b) const {
    tString out;
    if (a < 0) a = 0;
    if (b >= length_) b = length_ - 1;
    if (b < a) return out;
    i32 n = b - a + 1;
    if (!out.Grow(n)) return out;
    std::memcpy(out.chars_, chars_ + 2 * a, 2 * static_cast<size_t>(n));
    out.length_ = static_cast<i16>(n);
    return out;
}

bool tString::Replace(const tString& from, const tString& to) {
    i32 at = Find(from, 0);
    // An empty pattern is found at 0, so it needs its own test to count as no match.
    if (at < 0 || from.length_ == 0) return false;
    // The tail must be copied before the text is cut, since appending the replacement overwrites
    // it. For "a-b" with "-" to "+x", the head "a" gains "+x" and then "b". A match at the very
    // end gives an empty tail.
    tString tail = Mid(at + from.length_, length_ - 1);
    tString replacement(to); // `to` may be *this
    length_ = static_cast<i16>(at);
    *this += replacement;
    *this += tail;
    return true;
}

void tString::ReplaceChar(u16 from, u16 to) {
    for (i32 i = 0; i < length_; ++i)
        if (Char(i) == from) SetChar(i, to);
}

void tString::TrimLeft() {
    i32 n = 0;
    while (n < length_ && IsBlank(Char(n))) ++n;
    if (n > 0) Delete(0, n - 1);
}

void tString::TrimRight() {
    while (length_ > 0 && IsBlank(Char(length_ - 1))) --length_;
}

bool tString::IsSpaceAt(i32 i) const { return i >= 0 && i < length_ && IsBlank(Char(i)); }

i32 tString::FindChar(u16 c) const {
    for (i32 i = 0; i < length_; ++i)
        if (Char(i) == c) return i;
    return -1;
}

i32 tString::FindCharN(u16 c, i32 n) const {
    if (n < 1) return -1;
    for (i32 i = 0; i < length_; ++i)
        if (Char(i) == c && --n == 0) return i;
    return -1;
}

i32 tString::FindLastChar(u16 c) const {
    for (i32 i = length_ - 1; i >= 0; --i)
        if (Char(i) == c) return i;
    return -1;
}

i32 tString::Find(const tString& s, i32 start) const {
    if (start < 0) start = 0;
    // Tested before the empty pattern, so a start beyond the end gives -1 even for an empty s,
    // while a start equal to the length is returned as it is.
    if (start > length_ - s.length_) return -1;
    if (s.length_ == 0) return start;
    const size_t bytes = 2 * static_cast<size_t>(s.length_);
    for (i32 i = start; i <= length_ - s.length_; ++i)
        if (std::memcmp(chars_ + 2 * i, s.chars_, bytes) == 0) return i;
    return -1;
}

bool tString::operator==(const tString& other) const {
    // The length test also keeps the null buffers of empty strings away from memcmp.
    return length_ == other.length_ &&
           (length_ == 0 || std::memcmp(chars_, other.chars_, 2 * static_cast<size_t>(length_)) == 0);
}

i32 tString::CompareCodes(const tString& other) const {
    i32 n = length_ < other.length_ ? length_ : other.length_;
    // Characters are stored high byte first, so byte order is character order.
    int c = n > 0 ? std::memcmp(chars_, other.chars_, 2 * static_cast<size_t>(n)) : 0;
    // Only the sign of a memcmp result is defined, so it is reduced to -1 or 1.
    if (c != 0) return c < 0 ? -1 : 1;
    return length_ < other.length_ ? -1 : (length_ > other.length_ ? 1 : 0);
}
