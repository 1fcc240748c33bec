/*
 * Splits incoming data between a one-block buffer and direct writes to FatWrite. Init must come
 * before Write, and after Flush, which frees the buffer, Init is needed again. Write first
 * completes a partly filled buffer, then sends whole blocks straight from the caller's memory and
 * keeps the remainder.
 */
#include "storage/fat_device/block_writer.h"

#include "storage/fat/fat.h"

#include <cstring>
#include <new>

tBlockWriter::~tBlockWriter() { delete[] buffer_; }

bool tBlockWriter::Init(u32 blockSize) {
    if (buffer_) return true;
    if (blockSize == 0 || (blockSize & (blockSize - 1)) != 0) return false;
    buffer_ = new (std::nothrow) u8[blockSize];
    if (!buffer_) return false;
    blockSize_ = blockSize;
    fill_ = 0;
    return true;
}

bool tBlockWriter::Write(i16 handle, const void* data, u32 length) {
    if (!buffer_) return false;
    const u8* p = static_cast<const u8*>(data);
    if (fill_ > 0) {
        u32 room = blockSize_ - fill_;
        u32 take = length < room ? length : room;
        std::memcpy(buffer_ + fill_, p, take);
        fill_ += take;
        p += take;
        length -= take;
        if (fill_ < blockSize_) return true;
        fill_ = 0;
        if (FatWrite(handle, buffer_, blockSize_) != i32(blockSize_)) return false;
    }
    // blockSize_ is a power of two, so masks replace division: with 512, a length of 1300 writes
    // 1024 bytes and keeps 276.
    u32 whole = length & ~(blockSize_ - 1);
    if (whole > 0 && FatWrite(handle, p, whole) != i32(whole)) return false;
    fill_ = length & (blockSize_ - 1);
    std::memcpy(buffer_, p + whole, fill_);
    return true;
}

bool tBlockWriter::Flush(i16 handle) {
    bool ok = fill_ == 0 || FatWrite(handle, buffer_, fill_) == i32(fill_);
    fill_ = 0;
    delete[] buffer_;
    buffer_ = nullptr;
    blockSize_ = 0;
    return ok;
}
