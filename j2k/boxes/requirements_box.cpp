// The reader requirements box.
#include "j2k/boxes/box_list.h"
#include "j2k/boxes/box_parsers.h"

namespace {

bool ValidMaskLength(u32 length) {
    return length == 1 || length == 2 || length == 4 || length == 8;
}

// Expects the payload at the first standard feature and the record's arrays already sized by its
// two counts. The first failed read stops both loops and is returned.
i32 ReadFeatures(J2kReaderRequirements* record, J2kBoxCursor* payload) {
    const u32 ml = record->maskLength;
    i32 result = 0;
    for (u32 i = 0; i < record->standardCount && result == 0; ++i) {
        result = J2kBoxReadU16(payload, &record->standard[i].feature);
        if (result == 0) {
            result = J2kBoxReadUnsigned(payload, ml, &record->standard[i].mask);
        }
    }
    if (result == 0) {
        result = J2kBoxSkip(payload, 2); // the vendor count, read ahead
    }
    for (u32 i = 0; i < record->vendorCount && result == 0; ++i) {
        result = J2kBoxReadBytes(payload, record->vendor[i].id, sizeof record->vendor[i].id);
        if (result == 0) {
            result = J2kBoxReadUnsigned(payload, ml, &record->vendor[i].mask);
        }
    }
    return result;
}

} // namespace

// The record and both feature arrays share one block, so both counts must be known before anything
// is allocated. The features themselves are read afterwards by ReadFeatures.
i32 J2kParseRequirementsBox(J2kBoxTables* tables, J2kBoxCursor* payload) {
    u32 ml = 0;
    u64 fuam = 0;
    u64 dcm = 0;
    u32 standard = 0;
    i32 result = J2kBoxReadU8(payload, &ml);
    // The length sets the width of every mask in the box, so it has to be checked before the first
    // mask is read.
    if (result == 0 && !ValidMaskLength(ml)) {
        return -8;
    }
    if (result == 0) {
        result = J2kBoxReadUnsigned(payload, ml, &fuam);
    }
    if (result == 0) {
        result = J2kBoxReadUnsigned(payload, ml, &dcm);
    }
    if (result == 0) {
        result = J2kBoxReadU16(payload, &standard);
    }
    if (result != 0) {
        return result;
    }
    // The vendor count lies behind the standard features: look it up before allocating.
    J2kBoxCursor ahead = *payload;
    u32 vendors = 0;
    // Works on a copy of the cursor, so `payload` stays at the first feature. A feature is a
    // 16-bit number and a mask: three of them with 1-byte masks skip 9 bytes.
    result = J2kBoxSkip(&ahead, u64(standard) * (2 + ml));
    if (result == 0) {
        result = J2kBoxReadU16(&ahead, &vendors);
    }
    if (result != 0) {
        return result;
    }
    // The vendor count has not been compared with the payload yet; a list that is too short shows
    // up in ReadFeatures, and the block is then released.
    const u64 bytes = sizeof(J2kReaderRequirements) + u64(standard) * sizeof(J2kStandardFeature) +
                      u64(vendors) * sizeof(J2kVendorFeature);
    auto* block = static_cast<u8*>(J2kBoxAllocate(payload->io, 1, bytes));
    if (block == nullptr) {
        return -1;
    }
    auto* record = reinterpret_cast<J2kReaderRequirements*>(block);
    record->maskLength = ml;
    record->fullyUnderstand = fuam;
    record->decodeCompletely = dcm;
    record->standardCount = standard;
    record->standard = reinterpret_cast<J2kStandardFeature*>(block + sizeof(J2kReaderRequirements));
    record->vendorCount = vendors;
    record->vendor = reinterpret_cast<J2kVendorFeature*>(
        block + sizeof(J2kReaderRequirements) + u64(standard) * sizeof(J2kStandardFeature));
    result = ReadFeatures(record, payload);
    if (result != 0) {
        J2kBoxRelease(payload->io, block);
        return result;
    }
    // The earlier record is dropped only when the new one is complete, so the last readable box
    // wins and a failed one leaves the tables with a valid record.
    J2kBoxRelease(payload->io, tables->requirements);
    tables->requirements = record;
    return 0;
}
