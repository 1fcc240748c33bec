/*
 * Gives the stream base class a growing memory buffer. The object owns one counted block through
 * data_ and lends it to the base, so the two pointers have to change together. Flush enlarges the
 * block for writers, while Refill tells readers that the content has ended. Load and Empty replace
 * the content as a whole.
 */
#include "lib/settings/packed_options.h"

#include "lib/serialize/byte_buffer_block.h"

#include <cstring>

tPackedOptions::~tPackedOptions() { lib::ReleaseCountedBlock(data_); }

bool tPackedOptions::Refill(u8* endOut) {
    // There is no source to fetch more bytes from, so the overrun is only recorded; endOut may be
    // null.
    readPastEnd_ = 1;
    if (endOut) *endOut = 1;
    return false;
}

bool tPackedOptions::Resize(i32 size) {
    u8* fresh = lib::NewCountedBlock(static_cast<size_t>(size));
    if (!fresh) return false;
    // Only written bytes are worth keeping, limited by the old and the new size. They are copied
    // while Buffer() still points at the old block, which is released afterwards.
    i32 keep = WritePosition() < Size() ? WritePosition() : Size();
    if (keep > size) keep = size;
    if (keep > 0 && Buffer()) std::memcpy(fresh, Buffer(), static_cast<size_t>(keep));
    lib::ReleaseCountedBlock(data_);
    data_ = fresh;
    SetBuffer(data_, size); // a grown buffer keeps both positions
    return true;
}

bool tPackedOptions::Flush() {
    // If the allocation fails, the old block and its content stay in use.
    if (Size() <= 0) return Resize(kFirstBytes);
    if (Size() < kMaxBytes) return Resize(kMaxBytes);
    return false;
}

void tPackedOptions::Empty() {
    // The base lets go of the block before it is released, so it never holds a dangling buffer.
    Attach(nullptr, 0);
    lib::ReleaseCountedBlock(data_);
    data_ = nullptr;
    readPastEnd_ = 0;
}

bool tPackedOptions::Load(const u8* bytes, i32 length) {
    if (length < 0 || length > kMaxBytes || (length > 0 && !bytes)) {
        Empty();
        return false;
    }
    // Uses the same two sizes as Flush, so later writes grow as usual: 256 bytes take the small
    // block, 257 the large one.
    i32 size = length <= kFirstBytes ? kFirstBytes : kMaxBytes;
    u8* fresh = lib::NewCountedBlock(static_cast<size_t>(size));
    if (!fresh) {
        Empty();
        return false;
    }
    // Copied before the old block is released, so `bytes` may point into the present content.
    if (length > 0) std::memcpy(fresh, bytes, static_cast<size_t>(length));
    i32 readPos = ReadPosition();
    lib::ReleaseCountedBlock(data_);
    data_ = fresh;
    Attach(data_, size);
    SetReadPosition(readPos);
    SetWritePosition(length);
    readPastEnd_ = 0;
    ClearErrorFlags();
    return true;
}

tSerialize& operator<<(tSerialize& s, const tPackedOptions& options) {
    i32 n = options.ContentLength();
    if (n < 0 || n > tPackedOptions::kMaxBytes || !options.Content()) n = 0;
    s << static_cast<i16>(n);
    if (n > 0) s.Write(options.Content(), n);
    return s;
}

tSerialize& operator>>(tSerialize& s, tPackedOptions& options) {
    u8 raw[2 + tPackedOptions::kMaxBytes];
    // The count is only peeked at, so it can be taken together with its content. For a count of 5,
    // the later ReadExact takes 7 bytes, count included.
    if (!s.Peek(raw, 2)) {
        s.ReadExact(raw, 2); // records the short read
        return s;
    }
    // Read as signed: FF FF is -1 and falls into the empty case, which consumes just the two count
    // bytes.
    i32 count = static_cast<i16>(static_cast<u16>(raw[0] | raw[1] << 8));
    if (count < 1 || count > tPackedOptions::kMaxBytes) {
        s.ReadExact(raw, 2);
        options.Empty();
        return s;
    }
    // Count and content are taken together, so a short read changes nothing.
    if (!s.ReadExact(raw, 2 + count)) return s;
    options.Load(raw + 2, count);
    // Load keeps the old read position, which means nothing in the new content.
    options.Rewind();
    return s;
}
