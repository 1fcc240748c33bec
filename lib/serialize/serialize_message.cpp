/*
 * Converts mailbox ids, component addresses and error messages to and from stream bytes. Each
 * reader fetches all its bytes with one ReadExact into a local array and decodes them low byte
 * first, so a short stream cannot leave a target half updated.
 */
#include "lib/serialize/serialize_message.h"

namespace {

u16 Load16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

u32 Load32(const u8* p) {
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

} // namespace

tSerialize& operator<<(tSerialize& s, const tMailboxId& id) { return s << id.slot << id.sequence; }

tSerialize& operator>>(tSerialize& s, tMailboxId& id) {
    u8 b[4];
    if (s.ReadExact(b, 4)) {
        id.slot = Load16(b);
        id.sequence = Load16(b + 2);
    }
    return s;
}

tSerialize& WriteComponentAddress(tSerialize& s, u32 address, u16 id) { return s << address << id; }

tSerialize& ReadComponentAddress(tSerialize& s, u32& address, u16& id) {
    u8 b[6];
    if (s.ReadExact(b, 6)) {
        address = Load32(b);
        id = Load16(b + 4);
    }
    return s;
}

tSerialize& WriteMessageError(tSerialize& s, const tMessageError& error) {
    return WriteEnum16(s, error.errorCode);
}

tSerialize& ReadMessageError(tSerialize& s, tMessageRef<>& out) {
    u8 b[2];
    if (!s.ReadExact(b, 2)) return s;
    tMessageRef<tMessageError> fresh;
    // The code is sign-extended: bytes FE FF load as 0xFFFE and become -2. By now the two bytes
    // are consumed, even if no message can be made.
    if (!NewMessage(fresh, static_cast<i32>(static_cast<i16>(Load16(b))))) return s;
    out = fresh;
    return s;
}
