// Colour specification boxes and the choice among them.
#include "j2k/boxes/box_list.h"
#include "j2k/boxes/box_parsers.h"
#include "j2k/boxes/icc_profile.h"

namespace {

constexpr u32 kLabParameterBytes = 28;

// Colour code of an enumerated colour space; 0 for one this decoder does not know.
u32 EnumeratedCode(u32 space) {
    switch (space) {
    case 16:
        return kJ2kColourSrgb;
    case 17:
        return kJ2kColourGrey;
    case 18:
        return kJ2kColourSycc;
    case 12:
        return kJ2kColourCmyk;
    case 14:
        return kJ2kColourLab;
    default:
        return 0;
    }
}

i32 ReadEnumerated(J2kColourSpec* spec, J2kBoxCursor* payload) {
    u32 space = 0;
    i32 result = J2kBoxReadU32(payload, &space);
    if (result != 0) {
        return result;
    }
    spec->code = EnumeratedCode(space);
    // An unknown space is kept as grey at the lowest precedence: it is chosen when it comes first,
    // but a later specification above -128 replaces it.
    if (spec->code == 0) {
        spec->code = kJ2kColourGrey;
        spec->precedence = -128;
        spec->approximation = 4;
        return 0;
    }
    if (spec->code != kJ2kColourLab) {
        return 0;
    }
    // Seven 32-bit values make 28 bytes; with any other length the parameters are left unread at 0
    // and marked as defaulted.
    if (payload->end - payload->pos != kLabParameterBytes) {
        spec->labDefaults = 1;
        return 0;
    }
    for (u32& value : spec->lab) {
        result = J2kBoxReadU32(payload, &value);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

i32 ReadProfile(J2kColourSpec* spec, J2kBoxCursor* payload) {
    spec->code = kJ2kColourIcc;
    const u64 length = payload->end - payload->pos;
    if (length == 0) {
        return 0;
    }
    // Twice the length leaves room for the copy handed to callers. The allocator refuses a product
    // above 32 bits, so the narrowing of length below loses nothing.
    spec->profile = static_cast<u8*>(J2kBoxAllocate(payload->io, 2, length));
    if (spec->profile == nullptr) {
        return -1;
    }
    spec->profileLength = static_cast<u32>(length);
    // On a failed read the block stays in spec, and the caller releases it.
    return J2kBoxReadBytes(payload, spec->profile, spec->profileLength);
}

// Makes the entry the current choice if its precedence is higher than the best so far. On a tie
// the earlier box stays. A profile is checked only when it would win, and before the choice
// changes, so a refused one leaves the previous choice in place, though its entry stays in the
// list.
i32 Choose(J2kBoxTables* tables, u32 index) {
    const J2kColourSpec& spec = tables->colour.entries[index];
    if (spec.precedence <= tables->bestPrecedence) {
        return 0;
    }
    if (spec.code == kJ2kColourIcc) {
        J2kIccInfo info;
        const i32 result = J2kCheckIccHeader(spec.profile, spec.profileLength, &info);
        if (result != 0) {
            return result;
        }
        tables->iccChannels = info.channels;
        tables->iccRestricted = info.restricted;
    }
    tables->bestPrecedence = spec.precedence;
    tables->chosenColour = static_cast<i32>(index);
    tables->colourCode = spec.code;
    return 0;
}

} // namespace

i32 J2kParseColourBox(J2kBoxTables* tables, J2kBoxCursor* payload) {
    u32 method = 0;
    u32 precedence = 0;
    u32 approximation = 0;
    i32 result = J2kBoxReadU8(payload, &method);
    // Tested before the next two reads so that an ICC box without room for precedence and
    // approximation gives -14 rather than -50.
    if (result == 0 && (method == 2 || method == 3) && payload->end - payload->pos < 2) {
        return -14;
    }
    if (result == 0) {
        result = J2kBoxReadU8(payload, &precedence);
    }
    if (result == 0) {
        result = J2kBoxReadU8(payload, &approximation);
    }
    if (result != 0) {
        return result;
    }
    J2kColourSpec spec{};
    spec.code = kJ2kColourGrey;
    // The byte is signed: 0xFF becomes -1 and ranks below 0.
    spec.precedence = static_cast<i8>(precedence);
    spec.approximation = approximation;
    if (method == 1) {
        result = ReadEnumerated(&spec, payload);
    } else if (method == 2 || method == 3) {
        result = ReadProfile(&spec, payload);
    }
    J2kColourSpec* slot = nullptr;
    // The slot is taken only after the content was read, so a box that fails to parse adds no
    // entry.
    if (result == 0) {
        result = J2kBoxAppend(&tables->colour, payload->io, &slot);
    }
    // Until spec is copied into the list, this function owns the profile and must release it; for
    // other methods it is null and the release does nothing.
    if (result != 0) {
        J2kBoxRelease(payload->io, spec.profile);
        return result;
    }
    *slot = spec;
    return Choose(tables, tables->colour.count - 1);
}
