/*
 * Checks the header and tag table of an ICC profile held in memory and classifies it by channel
 * count and kind. Big-endian words are taken from fixed offsets and compared with four-character
 * signatures; the colour space then gives the channel count, and the tag signatures tell whether
 * the profile is a simple curve or matrix one. Each size is checked before the bytes it covers are
 * read. No state is kept between calls, and the data the tags point to is not examined.
 */
#include "j2k/boxes/icc_profile.h"

#include "j2k/boxes/box_header.h"

namespace {

constexpr i32 kUnusable = -56;
constexpr u32 kHeaderBytes = 128;
constexpr u32 kTagEntryBytes = 12;

// Most significant byte first: 00 00 02 0C gives 524. The caller must have made sure that four
// bytes are there.
u32 Word(const u8* p) {
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

// Channels of a colour space signature, 0 for an unknown one.
u32 ChannelsOf(u32 space) {
    switch (space) {
    case J2kBoxType("GRAY"):
        return 1;
    case J2kBoxType("XYZ "):
    case J2kBoxType("Lab "):
    case J2kBoxType("Luv "):
    case J2kBoxType("YCbr"):
    case J2kBoxType("Yxy "):
    case J2kBoxType("RGB "):
    case J2kBoxType("HSV "):
    case J2kBoxType("HLS "):
    case J2kBoxType("CMY "):
        return 3;
    case J2kBoxType("CMYK"):
        return 4;
    default:
        break;
    }
    // "2CLR" .. "FCLR": a hexadecimal digit counts the channels.
    if ((space & 0x00FFFFFF) == (J2kBoxType("xCLR") & 0x00FFFFFF)) {
        const u32 digit = space >> 24;
        // The digit is the signature's first character: "4CLR" gives 4 and "FCLR" gives 15. "1CLR"
        // falls through to 0 and so counts as unknown.
        if (digit >= '2' && digit <= '9') {
            return digit - '0';
        }
        if (digit >= 'A' && digit <= 'F') {
            return digit - 'A' + 10;
        }
    }
    return 0;
}

} // namespace

i32 J2kCheckIccHeader(const u8* profile, u32 length, J2kIccInfo* info) {
    *info = J2kIccInfo{};
    if (profile == nullptr || length < kHeaderBytes) {
        return kUnusable;
    }
    // The declared size may be smaller than the buffer, in which case the bytes behind it are
    // ignored. All later limits use it, not `length`.
    const u32 declared = Word(profile);
    if (declared < kHeaderBytes || declared > length) {
        return kUnusable;
    }
    const u32 profileClass = Word(profile + 12);
    const u32 space = Word(profile + 16);
    const u32 connection = Word(profile + 20);
    const u32 channels = ChannelsOf(space);
    if (channels == 0) {
        return kUnusable;
    }
    if (connection != J2kBoxType("XYZ ") && connection != J2kBoxType("Lab ")) {
        return kUnusable;
    }
    if (Word(profile + 36) != J2kBoxType("acsp")) {
        return kUnusable;
    }

    // The tag table: a count, then 12 bytes per tag, all inside the declared profile.
    if (declared - kHeaderBytes < 4) {
        return kUnusable;
    }
    // Held in 64 bits so that a huge count cannot wrap in the product. A declared size of 240
    // leaves 108 bytes for entries, hence at most 9 tags.
    const u64 tags = Word(profile + kHeaderBytes);
    if (tags * kTagEntryBytes > declared - kHeaderBytes - 4) {
        return kUnusable;
    }
    bool kTrc = false;
    u32 matrixTags = 0; // bit per rTRC gTRC bTRC rXYZ gXYZ bXYZ
    const u8* entry = profile + kHeaderBytes + 4;
    for (u64 i = 0; i < tags; ++i, entry += kTagEntryBytes) {
        switch (Word(entry)) {
        case J2kBoxType("kTRC"):
            kTrc = true;
            break;
        case J2kBoxType("rTRC"):
            matrixTags |= 1;
            break;
        case J2kBoxType("gTRC"):
            matrixTags |= 2;
            break;
        case J2kBoxType("bTRC"):
            matrixTags |= 4;
            break;
        case J2kBoxType("rXYZ"):
            matrixTags |= 8;
            break;
        case J2kBoxType("gXYZ"):
            matrixTags |= 16;
            break;
        case J2kBoxType("bXYZ"):
            matrixTags |= 32;
            break;
        default:
            break;
        }
    }

    const bool inputXyz = profileClass == J2kBoxType("scnr") && connection == J2kBoxType("XYZ ");
    // A repeated tag sets the same bit again, so 63 is reached only when all six matrix tags are
    // present.
    const bool restricted =
        inputXyz && ((channels == 1 && kTrc) || (channels == 3 && matrixTags == 63));
    info->channels = channels;
    info->restricted = restricted ? 1 : 0;
    info->plain = (restricted || space == J2kBoxType("GRAY") || space == J2kBoxType("RGB ") ||
                   space == J2kBoxType("YCbr"))
                      ? 1
                      : 0;
    return 0;
}
