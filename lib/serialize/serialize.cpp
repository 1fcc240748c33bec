/*
 * Moves typed values and byte runs between callers and a buffer window, asking the subclass for
 * more data or room when the window runs out. Scalars go through ReadExact and WriteBytes, which
 * handle a value as a whole, while Read and Write may split a run over several buffers. Both
 * directions share one buffer pointer and size, so a refill, a flush or a switch to the spare
 * buffer can affect the other side too. Failures show up in the sticky flags, since the operators
 * return only the stream.
 */
#include "lib/serialize/serialize.h"

#include "lib/serialize/byte_buffer_block.h"

#include <bit>
#include <cstring>

namespace {

// The scalar writers pass at most 8 bytes to WriteBytes, so each of their values fits.
constexpr i32 kSpareBytes = 256;

// Little-endian encoding by shifts: no dependence on host order or alignment.
template <typename U>
U LoadLittle(const u8* p) {
    U v = 0;
    // The inner cast widens the byte before the shift; without it, shifts of 32 and more for a u64
    // would exceed the width of int.
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
}

template <typename U>
void StoreLittle(u8* p, U v) {
    for (size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

} // namespace

// Only the spare block belongs to this class; an attached buffer is left to its owner.
tSerialize::~tSerialize() { lib::ReleaseCountedBlock(spare_); }

void tSerialize::Attach(u8* buffer, i32 size) {
    buffer_ = buffer;
    size_ = size < 0 ? 0 : size;
    readPos_ = 0;
    writePos_ = 0;
}

void tSerialize::SetBuffer(u8* buffer, i32 size) {
    // Must be taken before size_ is overwritten.
    bool reset = size_ <= 0;
    buffer_ = buffer;
    size_ = size < 0 ? 0 : size;
    if (reset) {
        readPos_ = 0;
        writePos_ = 0;
    }
}

bool tSerialize::EnsureReadable(i32 n) {
    // The sum is formed in 64 bits, so a large n cannot overflow. A refill may bring only part of
    // what is missing: with 10 bytes readable and 16 wanted, one that adds 4 leads to another
    // round.
    while (static_cast<i64>(readPos_) + n > ReadEnd()) {
        i64 before = static_cast<i64>(ReadEnd()) - readPos_;
        u8 end = 0;
        if (!Refill(&end)) {
            // With the continue option a refusal is not final by itself; the range check at the
            // end decides.
            if (!continueOnRefusal_) return false;
            break;
        }
        // A refill that reports success without new bytes counts as the end of the data.
        if (static_cast<i64>(ReadEnd()) - readPos_ <= before) break;
    }
    return buffer_ && readPos_ >= 0 && static_cast<i64>(readPos_) + n <= ReadEnd();
}

bool tSerialize::ReadExact(void* destination, i32 n) {
    // Zero bytes succeed even with a null destination. A negative count or a null destination
    // fails without setting the read-short flag.
    if (n <= 0 || !destination) return n == 0;
    if (!EnsureReadable(n)) {
        readShort_ = true;
        return false;
    }
    std::memcpy(destination, buffer_ + readPos_, static_cast<size_t>(n));
    readPos_ += n;
    return true;
}

bool tSerialize::Peek(void* destination, i32 n) {
    if (n <= 0 || !destination) return n == 0;
    // Unlike ReadExact, a failed peek leaves the read-short flag alone.
    if (!EnsureReadable(n)) return false;
    std::memcpy(destination, buffer_ + readPos_, static_cast<size_t>(n));
    return true;
}

bool tSerialize::EnsureWritable(i32 n) {
    // Captures by reference, so the second call tests the buffer, size and position that Flush
    // left behind.
    auto fits = [&] {
        return buffer_ && writePos_ >= 0 && static_cast<i64>(writePos_) + n <= size_;
    };
    if (fits()) return true;
    if (Flush() && fits()) return true;
    // No room: go on in the spare buffer so that the write itself never fails.
    if (!spare_) spare_ = lib::NewCountedBlock(kSpareBytes);
    // Set even when the spare block cannot be made, so the loss of data is still visible.
    overflowed_ = true;
    if (!spare_ || n > kSpareBytes) return false;
    // The spare block is reused at each later overflow, again from position 0, which overwrites
    // what it held. The read position restarts too, because the old one belonged to the former
    // buffer.
    buffer_ = spare_;
    size_ = kSpareBytes;
    readPos_ = 0;
    writePos_ = 0;
    return true;
}

void tSerialize::WriteBytes(const u8* in, i32 n) {
    if (!EnsureWritable(n)) return;
    std::memcpy(buffer_ + writePos_, in, static_cast<size_t>(n));
    writePos_ += n;
}

i32 tSerialize::Read(void* destination, i32 count, bool* ended) {
    if (count <= 0 || !destination) return 0;
    auto* out = static_cast<u8*>(destination);
    i32 done = 0;
    while (done < count) {
        // Refills only when nothing is left, so available bytes are delivered before the end is
        // noticed.
        if (!buffer_ || readPos_ < 0 || readPos_ >= ReadEnd()) {
            i64 before = static_cast<i64>(ReadEnd()) - readPos_;
            u8 end = 0;
            bool more = Refill(&end);
            if (!more || static_cast<i64>(ReadEnd()) - readPos_ <= before || !buffer_ || readPos_ < 0 ||
                readPos_ >= ReadEnd()) {
                // Written only when the data ends early; the caller has to initialise it.
                if (ended) *ended = end != 0;
                readShort_ = true;
                break;
            }
        }
        i32 take = ReadEnd() - readPos_;
        if (take > count - done) take = count - done;
        std::memcpy(out + done, buffer_ + readPos_, static_cast<size_t>(take));
        readPos_ += take;
        done += take;
    }
    return done;
}

i32 tSerialize::Write(const void* source, i32 count) {
    if (count <= 0 || !source) return 0;
    auto* in = static_cast<const u8*>(source);
    i32 done = 0;
    while (done < count) {
        if (!buffer_ || writePos_ < 0 || writePos_ >= size_) {
            // Asks for a single byte, because the loop fills whatever room appears. On a new
            // tWriteStream, 5000 bytes fill one 4096-byte chunk, and the remaining 904 start the
            // next. The result is still 5000, so only the overflow flag tells that the first chunk
            // was dropped.
            if (!EnsureWritable(1)) break;
        }
        i32 take = size_ - writePos_;
        if (take > count - done) take = count - done;
        std::memcpy(buffer_ + writePos_, in + done, static_cast<size_t>(take));
        writePos_ += take;
        done += take;
    }
    return done;
}

// Readers -------------------------------------------------------------------------------

tSerialize& tSerialize::operator>>(u8& v) {
    u8 b;
    if (ReadExact(&b, 1)) v = b;
    return *this;
}

tSerialize& tSerialize::operator>>(i8& v) {
    u8 b;
    if (ReadExact(&b, 1)) v = static_cast<i8>(b);
    return *this;
}

tSerialize& tSerialize::operator>>(bool& v) {
    u8 b;
    if (ReadExact(&b, 1)) v = b != 0;
    return *this;
}

tSerialize& tSerialize::operator>>(u16& v) {
    u8 b[2];
    if (ReadExact(b, 2)) v = LoadLittle<u16>(b);
    return *this;
}

tSerialize& tSerialize::operator>>(i16& v) {
    u8 b[2];
    if (ReadExact(b, 2)) v = static_cast<i16>(LoadLittle<u16>(b));
    return *this;
}

tSerialize& tSerialize::operator>>(u32& v) {
    u8 b[4];
    if (ReadExact(b, 4)) v = LoadLittle<u32>(b);
    return *this;
}

tSerialize& tSerialize::operator>>(i32& v) {
    u8 b[4];
    if (ReadExact(b, 4)) v = static_cast<i32>(LoadLittle<u32>(b));
    return *this;
}

tSerialize& tSerialize::operator>>(f32& v) {
    u8 b[4];
    if (ReadExact(b, 4)) v = std::bit_cast<f32>(LoadLittle<u32>(b));
    return *this;
}

tSerialize& tSerialize::operator>>(f64& v) {
    u8 b[8];
    if (ReadExact(b, 8)) v = std::bit_cast<f64>(LoadLittle<u64>(b));
    return *this;
}

tSerialize& tSerialize::operator>>(long double& v) {
    u8 b[8];
    // The stored form is that of an f64, so either type can read what the other wrote.
    if (ReadExact(b, 8)) v = std::bit_cast<f64>(LoadLittle<u64>(b));
    return *this;
}

// Writers -------------------------------------------------------------------------------

tSerialize& tSerialize::operator<<(u8 v) {
    WriteBytes(&v, 1);
    return *this;
}

// The signed writers reuse the unsigned ones of the same width; the cast keeps the bit pattern.
tSerialize& tSerialize::operator<<(i8 v) { return *this << static_cast<u8>(v); }

tSerialize& tSerialize::operator<<(bool v) { return *this << static_cast<u8>(v ? 1 : 0); }

tSerialize& tSerialize::operator<<(u16 v) {
    u8 b[2];
    StoreLittle(b, v);
    WriteBytes(b, 2);
    return *this;
}

tSerialize& tSerialize::operator<<(i16 v) { return *this << static_cast<u16>(v); }

tSerialize& tSerialize::operator<<(u32 v) {
    u8 b[4];
    StoreLittle(b, v);
    WriteBytes(b, 4);
    return *this;
}

tSerialize& tSerialize::operator<<(i32 v) { return *this << static_cast<u32>(v); }

tSerialize& tSerialize::operator<<(f32 v) { return *this << std::bit_cast<u32>(v); }

tSerialize& tSerialize::operator<<(f64 v) {
    u8 b[8];
    StoreLittle(b, std::bit_cast<u64>(v));
    WriteBytes(b, 8);
    return *this;
}

// Where long double is wider than f64, the extra precision is lost here.
tSerialize& tSerialize::operator<<(long double v) { return *this << static_cast<f64>(v); }

// Record helpers ------------------------------------------------------------------------

tSerialize& WriteEnum16(tSerialize& s, i32 value) { return s << static_cast<u16>(value); }

tSerialize& ReadEnum16(tSerialize& s, i32& value) {
    u8 b[2];
    // The step through i16 extends the sign: 0xFFFF reads as -1. Values outside -32768..32767 do
    // not come back unchanged; 40000 is read as -25536.
    if (s.ReadExact(b, 2)) value = static_cast<i16>(static_cast<u16>(b[0] | (b[1] << 8)));
    return s;
}

tSerialize& WriteWordPair(tSerialize& s, const tWordPair& p) { return s << p.first << p.second; }
// The fields are read one after the other, so data that ends between them leaves first updated and
// second unchanged.
tSerialize& ReadWordPair(tSerialize& s, tWordPair& p) { return s >> p.first >> p.second; }
tSerialize& WriteLongPair(tSerialize& s, const tLongPair& p) { return s << p.first << p.second; }
tSerialize& ReadLongPair(tSerialize& s, tLongPair& p) { return s >> p.first >> p.second; }
tSerialize& WriteU32Pair(tSerialize& s, const tU32Pair& p) { return s << p.first << p.second; }
tSerialize& ReadU32Pair(tSerialize& s, tU32Pair& p) { return s >> p.first >> p.second; }

// tWriteStream --------------------------------------------------------------------------

tWriteStream::~tWriteStream() { lib::ReleaseCountedBlock(chunk_); }

bool tWriteStream::Refill(u8* endOut) {
    // Read hands this on through its `ended` argument.
    if (endOut) *endOut = 1;
    return false;
}

bool tWriteStream::Flush() {
    // The new block is made before the old one is released, so a failed allocation leaves the
    // current chunk and its content in place.
    u8* fresh = lib::NewCountedBlock(kChunkBytes);
    if (!fresh) return false;
    // The first flush of a new stream comes at position 0 and only supplies the initial chunk, so
    // it does not count as an overflow.
    if (WritePosition() > 0) MarkOverflowed();
    lib::ReleaseCountedBlock(chunk_);
    chunk_ = fresh;
    // Sets both positions back to 0, so the test of the write position has to come earlier.
    Attach(chunk_, kChunkBytes);
    return true;
}
