// Layout of the settings flash image: a 4 MB circular log of objects.
//
// Every object starts at a 512-byte page boundary:
//   u8 magic 0x5A, u8 type (< 12), u16 data length L, L data bytes,
//   u16 check value = one's complement of the 16-bit sum of the 4 + L bytes before it.
// Erased space is 0xFF; a deleted object is overwritten with zeros (magic first, length
// last, so that a cut-short delete still tells how far its bytes reach). Blocks of 0x20000
// bytes are the erase unit. All values are little-endian.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kImageSize = 0x400000;
inline constexpr u32 kImageBlockSize = 0x20000;
inline constexpr u32 kImageBlockCount = kImageSize / kImageBlockSize;
inline constexpr u32 kImagePageSize = 512;
inline constexpr u32 kImagePageCount = kImageSize / kImagePageSize;
inline constexpr u32 kImagePagesPerBlock = kImageBlockSize / kImagePageSize;

inline constexpr u8 kObjectMagic = 0x5A;
inline constexpr u8 kObjectTypeCount = 12;
inline constexpr u32 kObjectHeaderBytes = 4;
inline constexpr u32 kObjectCheckBytes = 2;
// An object with its header and check value fits the 4096-byte object buffer.
inline constexpr u32 kObjectMaxBytes = 4096;
inline constexpr u32 kObjectMaxData = kObjectMaxBytes - kObjectHeaderBytes - kObjectCheckBytes;

// Object types of the settings store.
inline constexpr u8 kObjectTypeGroup = 5;
inline constexpr u8 kObjectTypeEntry = 6;
inline constexpr u8 kObjectTypeRecord = 7;
inline constexpr u8 kObjectTypeGroupList = 8;

// The location of "no object".
inline constexpr u32 kNoLocation = 0xFFFFFFFFu;

// One's complement of the wrapping 16-bit sum of the bytes.
inline u16 ObjectCheckValue(const u8* bytes, u32 count) {
    // Eight bytes at a time: byte pairs add up in four 16-bit lanes, which are folded
    // into the sum before they can overflow.
    constexpr u64 kLowBytes = 0x00FF00FF00FF00FFull;
    u32 sum = 0;
    u32 i = 0;
    while (i + 8 <= count) {
        u64 lanes = 0;
        for (u32 k = 0; k < 128 && i + 8 <= count; ++k, i += 8) {
            u64 w;
            __builtin_memcpy(&w, bytes + i, 8);
            lanes += (w & kLowBytes) + ((w >> 8) & kLowBytes);
        }
        sum += static_cast<u32>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) +
                                (lanes >> 48));
    }
    for (; i < count; ++i) sum += bytes[i];
    return static_cast<u16>(~sum);
}

// True when the 4 header bytes name an object that fits the limits; gives type and length.
inline bool ParseObjectHeader(const u8* header, u8* type, u16* length) {
    u16 n = static_cast<u16>(header[2] | (header[3] << 8));
    if (header[0] != kObjectMagic || header[1] >= kObjectTypeCount || n > kObjectMaxData) return false;
    *type = header[1];
    *length = n;
    return true;
}

// The magic byte is what makes an object: an append writes it last, after everything
// else, and a delete zeroes it first and the length last. A page start whose first byte
// is erased (0xFF) or zeroed but whose type and length bytes name an object marks an
// append or a delete that was cut short: its bytes are no object, and no page start
// inside them is one either. Gives their data length.
inline bool ParseDeadObjectHeader(const u8* header, u16* length) {
    if (header[0] != 0x00 && header[0] != 0xFF) return false;
    u8 type = 0;
    const u8 live[4] = {kObjectMagic, header[1], header[2], header[3]};
    return ParseObjectHeader(live, &type, length);
}

// Whole bytes an object of data length n takes in the image, header and check included.
inline constexpr u32 ObjectBytes(u32 dataLength) {
    return dataLength + kObjectHeaderBytes + kObjectCheckBytes;
}

inline constexpr u32 RoundUpToPage(u32 n) { return (n + kImagePageSize - 1) & ~(kImagePageSize - 1); }
inline constexpr u32 BlockStartOf(u32 offset) { return offset & ~(kImageBlockSize - 1); }

// Lays out a complete object (header, data, check value) in out, which must hold
// ObjectBytes(length) bytes. Used by test and fuzz tools that craft images.
inline void EncodeObject(u8 type, const u8* data, u16 length, u8* out) {
    out[0] = kObjectMagic;
    out[1] = type;
    out[2] = static_cast<u8>(length);
    out[3] = static_cast<u8>(length >> 8);
    for (u32 i = 0; i < length; ++i) out[4 + i] = data[i];
    u16 check = ObjectCheckValue(out, 4u + length);
    out[4 + length] = static_cast<u8>(check);
    out[5 + length] = static_cast<u8>(check >> 8);
}
