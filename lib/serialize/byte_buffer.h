// tByteBuffer: a counted byte array that streams can carry.
//
// Copies share nothing: construction and assignment copy the bytes into a fresh block of
// the heap arena. A buffer whose block could not be made reads as empty.
#pragma once

#include "kernel/types.h"

class tSerialize;

class tByteBuffer {
public:
    // Longest buffer accepted from a stream or a caller (larger lengths make it empty).
    static constexpr u32 kMaxLength = 16u << 20;

    tByteBuffer() = default;
    tByteBuffer(const void* data, u32 length);
    tByteBuffer(const tByteBuffer& other);
    tByteBuffer(tByteBuffer&& other) noexcept { Swap(other); }
    tByteBuffer& operator=(const tByteBuffer& other);
    tByteBuffer& operator=(tByteBuffer&& other) noexcept {
        Swap(other);
        return *this;
    }
    ~tByteBuffer();

    u32 Length() const { return length_; }
    const u8* Data() const { return data_; }
    u8* Data() { return data_; }
    bool IsEmpty() const { return length_ == 0; }

    // Replaces the content by `length` uninitialised bytes; false (and empty) when no
    // block could be made. A zero byte always follows the content, so text reads as a
    // C string.
    bool Allocate(u32 length);
    // Shortens the content (longer lengths are ignored).
    void Shorten(u32 length);
    void Clear();
    void Swap(tByteBuffer& other);

    bool operator==(const tByteBuffer& other) const;
    bool operator!=(const tByteBuffer& other) const { return !(*this == other); }

private:
    u32 length_ = 0;
    u8* data_ = nullptr; // counted block
};

// i32 length, then the bytes. Reading a length below 1 (or above kMaxLength) leaves an
// empty buffer; a short read leaves the target unchanged.
tSerialize& operator<<(tSerialize& s, const tByteBuffer& b);
tSerialize& operator>>(tSerialize& s, tByteBuffer& b);
