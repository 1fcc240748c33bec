/*
 * Manages the single heap block behind a byte buffer and moves its content through a tSerialize.
 * Allocate is the one place that makes a block and Clear the one that releases it; copying and
 * stream reading build a separate buffer first and then swap it in. An empty buffer has length 0
 * and usually a null pointer.
 */
#include "lib/serialize/byte_buffer.h"

#include "lib/serialize/byte_buffer_block.h"
#include "lib/serialize/serialize.h"

#include <cstring>

tByteBuffer::tByteBuffer(const void* data, u32 length) {
    if (length == 0 || !data) return;
    if (Allocate(length)) std::memcpy(data_, data, length);
}

tByteBuffer::tByteBuffer(const tByteBuffer& other) : tByteBuffer(other.data_, other.length_) {}

tByteBuffer& tByteBuffer::operator=(const tByteBuffer& other) {
    if (this == &other) return *this;
    // The old block goes away with the local copy. If the copy could not be allocated, the target
    // ends up empty.
    tByteBuffer copy(other);
    Swap(copy);
    return *this;
}

tByteBuffer::~tByteBuffer() { Clear(); }

bool tByteBuffer::Allocate(u32 length) {
    // Clearing first makes each failure below leave an empty buffer.
    Clear();
    if (length > kMaxLength) return false;
    if (length == 0) return true;
    data_ = lib::NewCountedBlock(static_cast<size_t>(length) + 1);
    if (!data_) return false;
    data_[length] = 0;
    length_ = length;
    return true;
}

void tByteBuffer::Shorten(u32 length) {
    // An empty buffer always returns here, so the null pointer is not written through.
    if (length >= length_) return;
    length_ = length;
    data_[length] = 0;
}

void tByteBuffer::Swap(tByteBuffer& other) {
    u32 l = length_;
    u8* d = data_;
    length_ = other.length_;
    data_ = other.data_;
    other.length_ = l;
    other.data_ = d;
}

void tByteBuffer::Clear() {
    lib::ReleaseCountedBlock(data_);
    data_ = nullptr;
    length_ = 0;
}

bool tByteBuffer::operator==(const tByteBuffer& other) const {
    if (length_ != other.length_) return false;
    // The length test keeps null pointers away from memcmp.
    return length_ == 0 || std::memcmp(data_, other.data_, length_) == 0;
}

tSerialize& operator<<(tSerialize& s, const tByteBuffer& b) {
    s << static_cast<i32>(b.Length());
    if (b.Length() > 0) s.Write(b.Data(), static_cast<i32>(b.Length()));
    return s;
}

tSerialize& operator>>(tSerialize& s, tByteBuffer& b) {
    u8 raw[4];
    // Without all four length bytes, b keeps its content.
    if (!s.ReadExact(raw, 4)) return s;
    i32 length = static_cast<i32>(static_cast<u32>(raw[0]) | static_cast<u32>(raw[1]) << 8 |
                                  static_cast<u32>(raw[2]) << 16 | static_cast<u32>(raw[3]) << 24);
    tByteBuffer fresh;
    if (length >= 1 && static_cast<u32>(length) <= tByteBuffer::kMaxLength) {
        // A large length is only believed once its first bytes arrived, so a corrupt
        // length does not take a large block of the heap for nothing.
        constexpr i32 kFirstPart = 65536;
        // A length of 100000 reads 65536 bytes first and the other 34464 only after they arrived.
        i32 first = length < kFirstPart ? length : kFirstPart;
        tByteBuffer head;
        if (head.Allocate(static_cast<u32>(first)) && s.Read(head.Data(), first) == first) {
            if (first == length) {
                fresh.Swap(head);
            } else if (fresh.Allocate(static_cast<u32>(length))) {
                std::memcpy(fresh.Data(), head.Data(), static_cast<size_t>(first));
                head.Clear();
                if (s.Read(fresh.Data() + first, length - first) != length - first) fresh.Clear();
            }
        }
    }
    // Once the length was read, b is replaced in every case; a rejected length, a failed
    // allocation or a short body leaves it empty.
    b.Swap(fresh);
    return s;
}
