// Typed streams: values turned into little-endian bytes and back.
//
// A tSerialize is a window on a byte buffer with a read and a write position. When a value
// does not fit, the stream asks its subclass to refill (reading) or flush (writing).
// Multi-byte values are little-endian whatever the host, without tags, alignment or
// filler; floats are IEEE 754 single, doubles (and long doubles) 8-byte IEEE 754 doubles.
//
// Reading past the end changes nothing: the target keeps its value, the read position
// stays, and the sticky read-short flag is set. A write that finds no room after a flush
// goes on in a 256-byte spare buffer from position 0 (so writes never fail) and sets the
// sticky overflow flag, which owners of bounded streams check before using the content.
#pragma once

#include "kernel/array.h"
#include "kernel/types.h"

// Common root of streams and of other record classes.
class tInfo {
public:
    virtual ~tInfo() = default;
};

// Reference-counted arrays of tInfo records, built and destroyed element by element.
using tInfoArray = tArray<tInfo>;

class tSerialize : public tInfo {
public:
    tSerialize() = default;
    ~tSerialize() override;
    tSerialize(const tSerialize&) = delete;
    tSerialize& operator=(const tSerialize&) = delete;

    // Uses the given buffer (not owned); both positions become 0.
    void Attach(u8* buffer, i32 size);
    // Replaces buffer and size; positions are reset only when the old size was 0 or less,
    // so a buffer that grew keeps them.
    void SetBuffer(u8* buffer, i32 size);

    // Copies up to count bytes from the read position, refilling as needed; returns the
    // number copied. When the data ends early, *ended receives the refill's end report.
    i32 Read(void* destination, i32 count, bool* ended = nullptr);
    // Reads exactly count bytes (at most one refill chain) or nothing at all: on a short
    // read the destination and the read position stay as they were.
    bool ReadExact(void* destination, i32 count);
    // Copies the next count bytes without consuming them (refilling as needed); false
    // when there are fewer.
    bool Peek(void* destination, i32 count);
    // Appends count bytes, flushing as needed; returns the number written.
    i32 Write(const void* source, i32 count);

    tSerialize& operator>>(i8& v);
    tSerialize& operator>>(u8& v);
    tSerialize& operator>>(i16& v);
    tSerialize& operator>>(u16& v);
    tSerialize& operator>>(i32& v);
    tSerialize& operator>>(u32& v);
    tSerialize& operator>>(f32& v);
    tSerialize& operator>>(f64& v);
    tSerialize& operator>>(long double& v);
    tSerialize& operator>>(bool& v); // one byte, non-zero is true

    tSerialize& operator<<(i8 v);
    tSerialize& operator<<(u8 v);
    tSerialize& operator<<(bool v); // one byte, 0 or 1
    tSerialize& operator<<(i16 v);
    tSerialize& operator<<(u16 v);
    tSerialize& operator<<(i32 v);
    tSerialize& operator<<(u32 v);
    tSerialize& operator<<(f32 v);
    tSerialize& operator<<(f64 v);
    tSerialize& operator<<(long double v); // written as an 8-byte double

    i32 ReadPosition() const { return readPos_; }
    i32 WritePosition() const { return writePos_; }
    i32 Size() const { return size_; }
    const u8* Buffer() const { return buffer_; }
    u8* Buffer() { return buffer_; }

    // Sticky flags: a write restarted in the spare buffer; a read found too few bytes.
    bool Overflowed() const { return overflowed_; }
    bool ReadShort() const { return readShort_; }
    void ClearErrorFlags() { overflowed_ = readShort_ = false; }

    // The word subclasses keep for themselves (a file stream keeps its file handle there).
    i32 SubclassWord() const { return subclassWord_; }
    void SetSubclassWord(i32 word) { subclassWord_ = word; }

protected:
    // Makes more bytes readable (moving or replacing the buffer as it likes); false when
    // there are no more. May report an end indication through endOut.
    virtual bool Refill(u8* endOut) = 0;
    // Makes room for writing; false when there is none.
    virtual bool Flush() = 0;

    void SetReadPosition(i32 pos) { readPos_ = pos; }
    void SetWritePosition(i32 pos) { writePos_ = pos; }
    void SetSize(i32 size) { size_ = size; }
    void MarkOverflowed() { overflowed_ = true; }
    void SetContinueOnRefusal(bool on) { continueOnRefusal_ = on ? 1 : 0; }
    // For streams whose content is what was written (settings records): reads end at the
    // write position instead of the end of the buffer, so they never see stale bytes.
    void SetReadsEndAtWritePosition(bool on) { readsEndAtWrite_ = on; }

private:
    bool EnsureReadable(i32 n);
    i32 ReadEnd() const { return readsEndAtWrite_ && writePos_ < size_ ? writePos_ : size_; }
    bool EnsureWritable(i32 n);
    void WriteBytes(const u8* in, i32 n);

    i32 subclassWord_ = -1;
    u8 continueOnRefusal_ = 0;
    i32 readPos_ = 0;
    i32 writePos_ = 0;
    i32 size_ = 0;
    u8* buffer_ = nullptr;
    u8* spare_ = nullptr; // counted block, made on the first overflow
    bool overflowed_ = false;
    bool readShort_ = false;
    bool readsEndAtWrite_ = false;
};

// A 16-bit enumeration value: written as its low 16 bits, read sign-extended into a
// 32-bit target (which stays unchanged at the end of the data).
tSerialize& WriteEnum16(tSerialize& s, i32 value);
tSerialize& ReadEnum16(tSerialize& s, i32& value);
template <typename E>
tSerialize& WriteEnum16(tSerialize& s, E value) {
    return WriteEnum16(s, static_cast<i32>(value));
}
template <typename E>
tSerialize& ReadEnum16(tSerialize& s, E& value) {
    i32 v = static_cast<i32>(value);
    ReadEnum16(s, v);
    value = static_cast<E>(v);
    return s;
}
// The same helpers under the names the group layout store uses.
template <typename E>
tSerialize& SerializeEnumAsU16(tSerialize& s, E value) {
    return WriteEnum16(s, value);
}
template <typename E>
tSerialize& SerializeEnumAsU16B(tSerialize& s, E value) {
    return WriteEnum16(s, value);
}
template <typename E>
tSerialize& DeserializeEnumFromU16(tSerialize& s, E& value) {
    return ReadEnum16(s, value);
}
template <typename E>
tSerialize& DeserializeEnumFromU16B(tSerialize& s, E& value) {
    return ReadEnum16(s, value);
}

// Records of two 16-bit or two 32-bit fields, first field first.
struct tWordPair {
    u16 first = 0;
    u16 second = 0;
};
struct tLongPair {
    i32 first = 0;
    i32 second = 0;
};
struct tU32Pair {
    u32 first = 0;
    u32 second = 0;
};
tSerialize& WriteWordPair(tSerialize& s, const tWordPair& p);
tSerialize& ReadWordPair(tSerialize& s, tWordPair& p);
tSerialize& WriteLongPair(tSerialize& s, const tLongPair& p);
tSerialize& ReadLongPair(tSerialize& s, tLongPair& p);
tSerialize& WriteU32Pair(tSerialize& s, const tU32Pair& p);
tSerialize& ReadU32Pair(tSerialize& s, tU32Pair& p);

// A stream for message payloads: each flush takes a fresh 4096-byte buffer and goes on
// at position 0 (content written before is dropped and the overflow flag set). It has no
// data source, so its refill refuses.
class tWriteStream : public tSerialize {
public:
    static constexpr i32 kChunkBytes = 4096;
    tWriteStream() = default;
    ~tWriteStream() override;

protected:
    bool Refill(u8* endOut) override;
    bool Flush() override;

private:
    u8* chunk_ = nullptr; // counted block
};
