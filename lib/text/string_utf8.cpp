// tString: UTF-8 in and out, and the stream form.
#include "lib/text/string_utf8.h"

#include "lib/serialize/byte_buffer_block.h"
#include "lib/serialize/serialize.h"
#include "lib/text/string.h"

#include <cstring>

namespace lib {

i32 DecodeUtf8(const u8* in, i32 bytes, u8* outChars, i32 maxChars, i32* consumed) {
    i32 i = 0;
    i32 n = 0;
    auto put = [&](u32 c) {
        outChars[2 * n] = static_cast<u8>(c >> 8);
        outChars[2 * n + 1] = static_cast<u8>(c);
        ++n;
    };
    // Stops at whichever runs out first, the input bytes or the room for characters.
    while (i < bytes && n < maxChars) {
        u32 b = in[i];
        u32 c;
        i32 take;
        if (b < 0x80) {
            c = b;
            take = 1;
        } else if ((b & 0xE0) == 0xC0) {
            take = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            take = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            take = 4;
            c = b & 0x07;
        } else {
            c = b; // lone continuation byte or 0xF8-0xFF: the byte's own value
            take = 1;
        }
        if (take > 1) {
            // A sequence cut short by the end of the data takes what is there.
            i32 avail = bytes - i;
            i32 tail = take <= avail ? take : avail;
            // Missing bytes count as zero bits: E2 82 at the end of the data gives 0x2080 and uses
            // 2 bytes. Following bytes are masked, not checked, so C3 41 gives 0xC1.
            for (i32 k = 1; k < take; ++k) c = (c << 6) | (k < tail ? (in[i + k] & 0x3Fu) : 0u);
            take = tail;
        }
        // Four-byte forms can carry values up to 0x1FFFFF, beyond the last code point.
        if (c > 0x10FFFF) {
            c = kReplacementChar;
        } else if (c >= 0x10000) {
            // Outside the Basic Multilingual Plane: a surrogate pair, never split.
            if (n + 2 > maxChars) break;
            // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00. The first half is
            // stored now, the second by the common put below. Without room for both, the loop has
            // ended with the sequence unconsumed.
            c -= 0x10000;
            put(0xD800 | (c >> 10));
            c = 0xDC00 | (c & 0x3FF);
        }
        put(c);
        i += take;
    }
    if (consumed) *consumed = i;
    return n;
}

i32 EncodeUtf8(const u8* chars, i32 count, u8* out, i32 outSize) {
    i32 o = 0;
    for (i32 i = 0; i < count; ++i) {
        u16 c = static_cast<u16>(chars[2 * i] << 8 | chars[2 * i + 1]);
        if (c == 0) break;
        // Past the last character `next` is 0, which is no low surrogate, so a high surrogate at
        // the end is encoded alone.
        u16 next = i + 1 < count ? static_cast<u16>(chars[2 * i + 2] << 8 | chars[2 * i + 3]) : 0;
        if (IsHighSurrogate(c) && IsLowSurrogate(next)) {
            // Room is checked for the whole sequence before its first byte, so output never ends
            // inside a character.
            if (o + 4 > outSize) break;
            // The reverse of the split in DecodeUtf8: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            u32 v = 0x10000 + ((static_cast<u32>(c) - 0xD800) << 10) + (next - 0xDC00u);
            out[o++] = static_cast<u8>(0xF0 | (v >> 18));
            out[o++] = static_cast<u8>(0x80 | ((v >> 12) & 0x3F));
            out[o++] = static_cast<u8>(0x80 | ((v >> 6) & 0x3F));
            out[o++] = static_cast<u8>(0x80 | (v & 0x3F));
            // The low surrogate is already used, so it is skipped.
            ++i;
        } else if (c < 0x7F) {
            if (o + 1 > outSize) break;
            out[o++] = static_cast<u8>(c);
        } else if (c < 0x7FF) {
            if (o + 2 > outSize) break;
            // 0x7F also comes here, and DecodeUtf8 reads its two bytes back as (1 << 6) | 0x3F =
            // 0x7F.
            out[o++] = static_cast<u8>(0xC0 | (c >> 6));
            out[o++] = static_cast<u8>(0x80 | (c & 0x3F));
        } else if (c < 0xFFFF) {
            if (o + 3 > outSize) break;
            out[o++] = static_cast<u8>(0xE0 | (c >> 12));
            out[o++] = static_cast<u8>(0x80 | ((c >> 6) & 0x3F));
            out[o++] = static_cast<u8>(0x80 | (c & 0x3F));
        }
    }
    return o;
}

} // namespace lib

namespace {
// Limit in bytes of a streamed text, shared by writer and reader; they must agree, as the reader
// rejects larger counts.
constexpr i32 kStreamTextBytes = 1024;
} // namespace

// The capacity counts characters. Callers pass the byte count, which is enough because a complete
// UTF-8 sequence never gives more characters than it has bytes.
void tString::AssignUtf8(const char* utf8, i32 bytes, i32 capacity) {
    if (capacity > kMaxLength) capacity = kMaxLength;
    if (bytes <= 0 || capacity <= 0 || !Grow(capacity)) return;
    length_ = static_cast<i16>(lib::DecodeUtf8(reinterpret_cast<const u8*>(utf8), bytes, chars_, capacity_));
}

tString::tString(const char* utf8, int length, int /*unused*/) {
    if (!utf8) return;
    // A negative length means NUL-terminated text; otherwise exactly `length` bytes are decoded,
    // and NULs inside the text stay.
    if (length < 0) {
        size_t n = std::strlen(utf8);
        if (n == 0) return;
        i32 bytes = n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<i32>(n);
        AssignUtf8(utf8, bytes, bytes);
        return;
    }
    AssignUtf8(utf8, length, length);
    // A fixed-size field is padded with NULs: drop them (and only them).
    while (length_ > 0 && Char(length_ - 1) == 0) --length_;
}

tByteBuffer tString::ToUtf8() const {
    tByteBuffer out;
    // Four bytes per character is more than the encoder ever needs; the buffer is then cut to the
    // bytes written. Empty text returns an empty buffer.
    if (length_ == 0 || !out.Allocate(4 * static_cast<u32>(length_))) return out;
    out.Shorten(static_cast<u32>(lib::EncodeUtf8(chars_, length_, out.Data(), 4 * length_)));
    return out;
}

i32 tString::ToUtf8(char* out, i32 size) const {
    if (!out || size <= 0) return 0;
    // One byte is held back for the terminating NUL, so long text is cut at a whole character.
    i32 n = lib::EncodeUtf8(chars_, length_, reinterpret_cast<u8*>(out), size - 1);
    out[n] = 0;
    return n;
}

// Writes a byte count, then the text without a terminator. Text over the limit is shortened to
// whole characters, and empty text is a count of 0 alone.
tSerialize& operator<<(tSerialize& s, const tString& text) {
    u8 bytes[kStreamTextBytes];
    i32 n = text.Length() > 0 ? lib::EncodeUtf8(text.Bytes(), text.Length(), bytes, kStreamTextBytes) : 0;
    s << n;
    if (n > 0) s.Write(bytes, n);
    return s;
}

tSerialize& operator>>(tSerialize& s, tString& text) {
    u8 raw[4 + kStreamTextBytes];
    // Peeking leaves the count in the stream until it has been checked and the text can be read
    // along with it.
    if (!s.Peek(raw, 4)) {
        s.ReadExact(raw, 4); // records the short read
        return s;
    }
    // The count is stored low byte first: 05 00 00 00 means 5.
    i32 count = static_cast<i32>(static_cast<u32>(raw[0]) | static_cast<u32>(raw[1]) << 8 |
                                 static_cast<u32>(raw[2]) << 16 | static_cast<u32>(raw[3]) << 24);
    // For a count of 0 or one out of range only the four count bytes are consumed, and the text
    // becomes empty.
    if (count <= 0 || count > kStreamTextBytes) {
        s.ReadExact(raw, 4);
        text = tString();
        return s;
    }
    // Count and text are taken together, so a short read changes nothing.
    if (!s.ReadExact(raw, 4 + count)) return s;
    tString fresh(reinterpret_cast<const char*>(raw + 4), count);
    text.Swap(fresh);
    return s;
}
