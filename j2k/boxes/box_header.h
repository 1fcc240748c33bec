// Box headers: LBox, TBox and, when LBox is 1, the 64-bit XLBox.
#pragma once

#include "j2k/boxes/box_io.h"
#include "kernel/types.h"

constexpr u32 J2kBoxType(const char (&name)[5]) {
    return (u32(u8(name[0])) << 24) | (u32(u8(name[1])) << 16) | (u32(u8(name[2])) << 8) |
           u32(u8(name[3]));
}

struct J2kBoxHeader {
    u64 offset;
    u64 length;     // whole box; 0 when LBox is 0 (the box runs to the end of the input)
    u32 headerSize; // 8, or 16 with XLBox
    u32 type;
};

// No byte at all at the position: the input ended exactly at a box boundary.
inline constexpr i32 kJ2kNoBox = 1;

// Reads the header at pos: 0, kJ2kNoBox, -2 when the input ends inside it, -35 for an
// XLBox above 4 GiB. The length is not checked against the header size.
i32 J2kReadBoxHeader(const J2kBoxIo* io, u64 pos, J2kBoxHeader* header);

// A child box inside [pos, parentEnd): its header and whole length must lie inside the
// parent (else -50), and it must advance past its header (else -100).
i32 J2kReadChildBoxHeader(const J2kBoxIo* io, u64 pos, u64 parentEnd, J2kBoxHeader* header);

// The cursor over a box's payload.
inline J2kBoxCursor J2kBoxPayload(const J2kBoxIo* io, const J2kBoxHeader& header) {
    return J2kBoxCursor{io, header.offset + header.headerSize, header.offset + header.length};
}
