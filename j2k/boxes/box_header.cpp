/*
 * Decodes box headers through the read call-back and holds child boxes to their parent's bounds.
 * The child reader builds on the plain one, which passes lengths on as stored. A caller walking
 * top-level boxes must therefore refuse a length that doesn't advance.
 */
#include "j2k/boxes/box_header.h"

namespace {

u32 BigEndian32(const u8* p) {
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

} // namespace

i32 J2kReadBoxHeader(const J2kBoxIo* io, u64 pos, J2kBoxHeader* header) {
    u8 raw[16];
    const u32 got = io->read(io->readContext, raw, pos, 8);
    if (got == 0) {
        return kJ2kNoBox;
    }
    if (got != 8) {
        return -2;
    }
    header->offset = pos;
    header->length = BigEndian32(raw);
    header->type = BigEndian32(raw + 4);
    header->headerSize = 8;
    if (header->length == 1) {
        if (io->read(io->readContext, raw + 8, pos + 8, 8) != 8) {
            return -2;
        }
        // The high word must be 0, so the length kept always fits 32 bits.
        if (BigEndian32(raw + 8) != 0) {
            return -35;
        }
        header->length = BigEndian32(raw + 12);
        header->headerSize = 16;
    }
    return 0;
}

i32 J2kReadChildBoxHeader(const J2kBoxIo* io, u64 pos, u64 parentEnd, J2kBoxHeader* header) {
    // Testing pos first keeps the unsigned subtraction from wrapping.
    if (pos > parentEnd || parentEnd - pos < 8) {
        return -50;
    }
    const i32 result = J2kReadBoxHeader(io, pos, header);
    if (result == kJ2kNoBox || result == -2) {
        return -50;
    }
    if (result != 0) {
        return result;
    }
    // A stored length of 0 fails here too, so a loop over children always moves on.
    if (header->length < header->headerSize) {
        return -100;
    }
    if (header->length > parentEnd - pos) {
        return -50;
    }
    return 0;
}
